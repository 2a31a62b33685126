// The editor's palette: a tab for each kind of element and a page of cells, each showing the
// element as the game draws it with its name and variant. A press on a cell names the element to
// place; the tabs and the page arrows turn the palette.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "CNEditorCatalog.h"
#include "engine/core/Rect.h"
#include "engine/scene/Node.h"

class CNEditorPalette : public engine::Node {
public:
    static constexpr float kWidth = 168;
    static constexpr float kHeight = 258;
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;

    static CNEditorPalette* create(int stage);
    ~CNEditorPalette() override;

    // A press at `point` (the palette's own points): true when it landed on the palette. A cell
    // sets `*picked` to its element code; a tab or an arrow turns the palette and picks nothing.
    bool press(const engine::Vec2& point, std::string* picked);
    void showGroup(CNEditorCatalog::Group group, int page = 0);
    CNEditorCatalog::Group getGroup() const { return group; }
    int getPage() const { return page; }
    int pageCount() const;
    // The palette point at the middle of a cell (for input scripts and tests).
    engine::Vec2 cellCenter(int column, int row) const;
    engine::Vec2 tabCenter(CNEditorCatalog::Group group) const;

private:
    bool initWithStage(int stage);
    void rebuild();
    engine::Rect tabRect(int index) const;
    engine::Rect cellRect(int column, int row) const;

    int stage = 0;
    CNEditorCatalog::Group group = CNEditorCatalog::CHARACTER;
    int page = 0;
    std::unique_ptr<b2World> world;
    engine::Node* cells = nullptr;  // child
};
