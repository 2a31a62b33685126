// Paints the node tree's triangles with an SDL_Renderer (a window's or an off-screen software
// one). Design points map to the whole output with y flipped; consecutive triangles that share a
// texture and a blend mode go out as one SDL_RenderGeometry call. Textures are uploaded from their
// CPU pixels on first use and again whenever their version changes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    // The SDL renderer is not owned and must outlive this painter.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(float designWidth, float designHeight, DrawColor clear) override;
    void drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                       BlendFunc blend) override;
    void pushClip(const ClipRect& rect) override;
    void popClip() override;
    void endFrame() override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The SDL blend mode closest to the GL factor pair: the renderer's native modes where they
    // match exactly, a composed mode where the renderer supports one, alpha blending otherwise.
    static SDL_BlendMode blendModeFor(BlendFunc blend, bool customModesSupported);
    // Textures currently uploaded (tests and the cache's eviction).
    std::size_t cachedTextureCount() const { return textures_.size(); }
    // Frames begun so far.
    std::uint64_t frameNumber() const { return frame_; }
    // SDL_RenderGeometry calls made in the last finished frame.
    std::size_t lastFrameBatchCount() const { return lastBatches_; }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        unsigned version = 0;
        std::uint64_t lastUsedFrame = 0;
    };
    SDL_Texture* textureFor(const Texture2D* texture);
    void appendVertex(const DrawVertex& vertex);
    void flush();
    void applyClip();
    void evictUnusedTextures();

    SDL_Renderer* renderer_;
    bool customBlendSupported_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    int outputWidth_ = 0, outputHeight_ = 0;

    // The batch being collected.
    SDL_Texture* batchSdlTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> batch_;

    // Clip rectangles in pixels, each already intersected with the one below it.
    std::vector<SDL_Rect> clips_;

    std::unordered_map<std::uint64_t, CachedTexture> textures_;
    // Textures whose out-of-picture quads were reported, and whether a refused batch was.
    std::unordered_set<std::uint64_t> reportedTextures_;
    bool geometryFailureReported_ = false;
    std::uint64_t frame_ = 0;
    std::size_t batches_ = 0;
    std::size_t lastBatches_ = 0;
};

}  // namespace engine
