// A painter that keeps what it is asked to paint: every batch of triangles with its texture,
// blend function and the clip in force. Tests draw the node tree through it and check where the
// corners landed.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class RecordingRenderer : public Renderer {
public:
    struct Draw {
        const Texture2D* texture = nullptr;
        std::vector<DrawVertex> vertices;
        BlendFunc blend;
        // The clip in force (the intersection of every pushed rectangle), if any.
        std::optional<ClipRect> clip;
    };

    void beginFrame(float designWidth, float designHeight, DrawColor clear) override;
    void drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                       BlendFunc blend) override;
    void pushClip(const ClipRect& rect) override;
    void popClip() override;
    void endFrame() override;

    // Draws of the current (or last) frame.
    const std::vector<Draw>& draws() const { return draws_; }
    int framesBegun() const { return framesBegun_; }
    int framesEnded() const { return framesEnded_; }
    float designWidth() const { return designWidth_; }
    float designHeight() const { return designHeight_; }
    std::size_t clipDepth() const { return clips_.size(); }
    void clear() { draws_.clear(); }

private:
    std::vector<Draw> draws_;
    std::vector<ClipRect> clips_;
    int framesBegun_ = 0;
    int framesEnded_ = 0;
    float designWidth_ = 0, designHeight_ = 0;
};

}  // namespace engine
