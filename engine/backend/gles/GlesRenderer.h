// Paints the node tree's triangles with OpenGL ES 2 into whatever surface is current (the phone's
// GL view, a desktop window's GL context, an off-screen pbuffer). One shader pair draws every
// triangle (untextured ones sample a white pixel); vertices stay in design points and the vertex
// shader maps them to the surface. Consecutive triangles that share texture, blend factors and
// clip collect in one buffer and go out as one draw call. Textures are uploaded from their CPU
// pixels on first use and again only when their version changes.
//
// Everything here runs on the thread whose GL context is current. When that context is lost (the
// phone's surface went away and came back), the objects it held went with it:
// `recreateObjects()` (also run on the "event_come_to_foreground" notification) forgets them
// without touching GL and makes them again in the context now current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GlesRenderer : public Renderer {
public:
    // The notification after which GPU objects are made again.
    static constexpr const char* kContextRestoredEvent = "event_come_to_foreground";

    // Needs a current GLES 2 context; null with a one-line reason when the shaders cannot be
    // built there.
    static std::unique_ptr<GlesRenderer> create(std::string* error);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The drawable's size in pixels (the design area fills it).
    void setSurfaceSize(int width, int height);
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }

    // The context that held the shaders, buffer and textures is gone: forget them and make them
    // again in the current one (textures are uploaded again as they are drawn). False with a
    // reason when the new context cannot build the shaders; frames then draw nothing.
    bool recreateObjects(std::string* error = nullptr);

    void beginFrame(float designWidth, float designHeight, DrawColor clear) override;
    void drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                       BlendFunc blend) override;
    void pushClip(const ClipRect& rect) override;
    void popClip() override;
    void endFrame() override;

    // The surface's pixels, RGBA, top row first, opaque (as the screen shows them); false when
    // nothing can be read.
    bool readPixels(std::vector<std::uint8_t>* rgba) const;

    std::size_t cachedTextureCount() const { return textures_.size(); }
    std::uint64_t frameNumber() const { return frame_; }
    // Draw calls made in the last finished frame.
    std::size_t lastFrameBatchCount() const { return lastBatches_; }
    // Texture uploads since the renderer was made (a texture is uploaded once per version).
    std::uint64_t textureUploads() const { return uploads_; }

private:
    struct GlVertex {
        float x, y;
        std::uint8_t r, g, b, a;
        float u, v;
    };
    struct CachedTexture {
        unsigned name = 0;
        unsigned version = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsedFrame = 0;
    };
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    GlesRenderer();
    bool buildObjects(std::string* error);
    void forgetObjects();
    void deleteObjects();
    unsigned textureFor(const Texture2D* texture);
    void flush();
    void applyClip();
    void evictUnusedTextures();

    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    float scaleX_ = 1, scaleY_ = 1;

    unsigned program_ = 0;
    unsigned buffer_ = 0;
    unsigned whiteTexture_ = 0;
    int positionAttribute_ = -1, colorAttribute_ = -1, texCoordAttribute_ = -1;
    int projectionUniform_ = -1, samplerUniform_ = -1;
    std::size_t bufferCapacity_ = 0;

    // The batch being collected.
    unsigned batchTexture_ = 0;
    BlendFunc batchBlend_;
    std::vector<GlVertex> batch_;

    // Clip rectangles in pixels (GL's origin, lower left), each intersected with the one below.
    std::vector<PixelRect> clips_;

    std::unordered_map<std::uint64_t, CachedTexture> textures_;
    // Textures whose out-of-picture quads were reported.
    std::unordered_set<std::uint64_t> reportedTextures_;
    std::uint64_t frame_ = 0;
    std::size_t batches_ = 0;
    std::size_t lastBatches_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace engine
