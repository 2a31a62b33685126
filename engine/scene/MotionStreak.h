// A fading ribbon behind a moving point: each frame the node's position (set by its owner to
// follow something) becomes the head of the trail when it moved at least the minimum segment;
// points fade out over the fade time and the ribbon of the stroke width is drawn through them,
// textured across its width and tinted by the colour. The points live in the parent's space.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/core/Color3B.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class MotionStreak : public Node {
public:
    // A missing picture draws the ribbon in plain colour.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                Texture2D* texture);
    bool initWithFade(float fade, float minSegment, float stroke, const Color3B& color, Texture2D* texture);

    void update(float dt) override;
    // Draws in the parent's space: the points are where the head was, not relative to it.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    void tintWithColor(const Color3B& color) { setColor(color); }
    // Forgets the trail.
    void reset() { points_.clear(); }
    void setFadeTime(float fade) { fade_ = fade; }
    float getFadeTime() const { return fade_; }
    float getStroke() const { return stroke_; }
    void setStroke(float stroke) { stroke_ = stroke; }
    float getMinSegment() const { return minSegment_; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    struct Point {
        Vec2 position;
        float age = 0;
    };
    const std::vector<Point>& points() const { return points_; }
    // The ribbon's triangles for the parent's node-to-world transform (empty with fewer than two
    // points).
    void buildVertices(const AffineTransform& parentWorld, std::vector<DrawVertex>& out) const;

private:
    float fade_ = 0.5f;
    float minSegment_ = 1;
    float stroke_ = 8;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::alpha();
    // Oldest first; the last is the head.
    std::vector<Point> points_;
    std::vector<DrawVertex> vertices_;
    // Scratch space of buildVertices, kept so a steady trail allocates nothing per frame.
    mutable std::vector<DrawVertex> edges_;
};

}  // namespace engine
