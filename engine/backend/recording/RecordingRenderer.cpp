/*
 * Keeps a frame's triangle batches in call order, each with its own copy of the vertices and of
 * the clip that held at that moment; the next beginFrame() drops them and any clips left pushed.
 */
#include "engine/backend/recording/RecordingRenderer.h"

#include <algorithm>

namespace engine {

void RecordingRenderer::beginFrame(float designWidth, float designHeight, DrawColor) {
    ++framesBegun_;
    designWidth_ = designWidth;
    designHeight_ = designHeight;
    draws_.clear();
    clips_.clear();
}

void RecordingRenderer::drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                                      BlendFunc blend) {
    Draw draw;
    draw.texture = texture;
    draw.vertices.assign(vertices, vertices + count);
    draw.blend = blend;
    if (!clips_.empty()) draw.clip = clips_.back();
    draws_.push_back(std::move(draw));
}

void RecordingRenderer::pushClip(const ClipRect& rect) {
    ClipRect r = rect;
    if (!clips_.empty()) {
        const ClipRect& c = clips_.back();
        // Inside a clip {0, 0, 100, 100}, pushing {80, 50, 50, 20} stores {80, 50, 20, 20}.
        // Rectangles that do not overlap give a zero size, never a negative one.
        float x0 = std::max(c.x, r.x), y0 = std::max(c.y, r.y);
        float x1 = std::min(c.x + c.width, r.x + r.width), y1 = std::min(c.y + c.height, r.y + r.height);
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips_.push_back(r);
}

void RecordingRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void RecordingRenderer::endFrame() {
    ++framesEnded_;
}

}  // namespace engine
