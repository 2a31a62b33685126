/*
 * Records where the node has been as a list of ageing points and turns that list into a triangle
 * ribbon. Initialisation registers the per-frame update, which ages, drops and appends points;
 * visit rebuilds the vertices from the same list on each draw. The list must stay oldest first,
 * since both the distance test and the texture direction rely on it.
 */
#include "engine/scene/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"

namespace engine {

namespace {
// More points than this are not kept (a very slow fade behind a very fast head).
constexpr std::size_t MAX_POINTS = 512;
}  // namespace

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    return create(fade, minSegment, stroke, color, texture);
}

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   Texture2D* texture) {
    return createAutoreleased<MotionStreak>(
        [&](MotionStreak& s) { return s.initWithFade(fade, minSegment, stroke, color, texture); });
}

bool MotionStreak::initWithFade(float fade, float minSegment, float stroke, const Color3B& color,
                                Texture2D* texture) {
    if (!Node::init()) return false;
    // The floor avoids a division by zero in buildVertices when the fade given here is 0.
    fade_ = std::max(0.001f, fade);
    minSegment_ = std::max(0.f, minSegment);
    stroke_ = stroke;
    texture_ = texture;
    setColor(color);
    setAnchorPoint(Vec2::ZERO);
    scheduleUpdate();
    return true;
}

void MotionStreak::update(float dt) {
    // Ageing comes before appending, so a new head starts at age 0 and is drawn at full strength.
    for (Point& p : points_) p.age += dt;
    points_.erase(
        std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age >= fade_; }),
        points_.end());
    const Vec2& head = getPosition();
    // Distance is measured from the last kept point, not the last frame, so slow movement adds up:
    // with a minimum of 3 and 1 unit per frame, every third frame adds a point.
    if (points_.empty() || points_.back().position.distance(head) >= minSegment_) {
        points_.push_back({head, 0});
        if (points_.size() > MAX_POINTS) points_.erase(points_.begin());
    }
}

void MotionStreak::buildVertices(const AffineTransform& parentWorld, std::vector<DrawVertex>& out) const {
    out.clear();
    const std::size_t n = points_.size();
    if (n < 2) return;
    Color3B c = getDisplayedColor();
    const float opacity = getDisplayedOpacity();
    const float half = stroke_ / 2;
    // Left and right edge of the ribbon at each point, with the fade of that point.
    std::vector<DrawVertex>& edge = edges_;
    edge.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 before = points_[i > 0 ? i - 1 : i].position;
        Vec2 after = points_[i + 1 < n ? i + 1 : i].position;
        // The direction runs between both neighbours, which smooths corners; end points use
        // themselves as the absent neighbour. For (0,0), (10,0), (10,10) and stroke 8, the middle
        // normal is about (-2.83, 2.83).
        Vec2 dir = (after - before).normalized();
        Vec2 normal(-dir.y * half, dir.x * half);
        // Opacity 200 with fade 0.5 and age 0.125 gives 200 * 0.75 = 150.
        auto alpha =
            static_cast<std::uint8_t>(std::clamp(opacity * (1 - points_[i].age / fade_), 0.f, 255.f));
        DrawColor color{c.r, c.g, c.b, alpha};
        // Runs from 0 at the oldest point to 1 at the head; n is at least 2 here, so the divisor
        // is not zero.
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        Vec2 l = parentWorld.apply(points_[i].position + normal);
        Vec2 r = parentWorld.apply(points_[i].position - normal);
        edge[2 * i] = {l.x, l.y, color, 0, v};
        edge[2 * i + 1] = {r.x, r.y, color, 1, v};
    }
    out.reserve((n - 1) * 6);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const DrawVertex& l0 = edge[2 * i];
        const DrawVertex& r0 = edge[2 * i + 1];
        const DrawVertex& l1 = edge[2 * i + 2];
        const DrawVertex& r1 = edge[2 * i + 3];
        // Two triangles per segment, sharing the diagonal from r0 to l1.
        out.insert(out.end(), {l0, r0, l1, r0, r1, l1});
    }
}

void MotionStreak::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    // The node's own transform is left out, so its scale and rotation do not affect the ribbon.
    buildVertices(parentTransform, vertices_);
    if (!vertices_.empty())
        renderer.drawTriangles(texture_.get(), vertices_.data(), vertices_.size(), blend_);
}

}  // namespace engine
