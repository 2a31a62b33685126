// The playfield as the editor shows it: the stage's background and every element of the level
// built by the game's own element factories in a world that never steps, so each looks and takes
// room exactly as in play. It finds the element under a point, outlines the selected one, and
// outlines in red each element that overlaps another body or leaves the playfield.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "CNEditorLevel.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Node.h"

class CNEditorField : public engine::Node {
public:
    // Inside the playfield's walls, in design points from the playfield's lower-left corner.
    static constexpr float kLeft = 10, kRight = 470, kBottom = 35, kTop = 310;

    static CNEditorField* create();
    ~CNEditorField() override;

    // Builds everything again: the background of `stage` (0..3) and the level's elements.
    void show(const CNEditorLevel& level, int stage);
    // The elements alone, without background and outlines (the palette's pictures).
    void showElementsOnly(const CNEditorLevel& level, int stage);
    // Moves one element's pictures without building again (while it is dragged).
    void moveElement(int index, const engine::Vec2& by);
    void setSelected(int index);
    // The topmost element whose pictures or body cover `point` (field points); -1 for none.
    int elementAt(const engine::Vec2& point) const;
    // Whether the element overlaps a body or leaves the playfield (empty for weapons).
    bool hasProblem(int index) const;
    int problemCount() const;
    // Field points of an element's file position, and back (whole design points).
    static engine::Vec2 toField(int px, int py);
    static void fromField(const engine::Vec2& point, int* px, int* py);
    // The box the element's pictures and bodies take, in field points (empty for weapons).
    engine::Rect boundsOf(int index) const;

private:
    struct Built {
        std::vector<engine::RefPtr<engine::Node>> nodes;
        std::vector<b2Body*> bodies;
        bool problem = false;
    };

    bool init() override;
    void build(const CNEditorLevel::Element& element, int stage, Built& built);
    void findProblems();
    void drawOutlines();
    engine::Rect bodyBounds(const Built& built) const;
    // The room an element takes for the overlap and playfield checks.
    engine::Rect roomOf(int index) const;

    std::unique_ptr<b2World> world;
    engine::RefPtr<engine::Node> background;
    engine::RefPtr<engine::Node> elementsNode;
    engine::RefPtr<engine::Node> outlinesNode;
    std::vector<Built> built;
    int selected = -1;
};
