#include "engine/backend/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Texture2D.h"

namespace engine {

namespace {

// GL blend factor constants as particle files carry them.
constexpr int GL_ZERO = 0;
constexpr int GL_ONE = 1;
constexpr int GL_SRC_COLOR = 768;
constexpr int GL_ONE_MINUS_SRC_COLOR = 769;
constexpr int GL_SRC_ALPHA = 770;
constexpr int GL_ONE_MINUS_SRC_ALPHA = 771;
constexpr int GL_DST_ALPHA = 772;
constexpr int GL_ONE_MINUS_DST_ALPHA = 773;
constexpr int GL_DST_COLOR = 774;
constexpr int GL_ONE_MINUS_DST_COLOR = 775;

// Vertices farther out than this (or not numbers at all) come from broken data; the software
// rasteriser turns coordinates into fixed-point integers and must never see them.
constexpr float COORDINATE_LIMIT = 1e6f;

bool isDrawable(const DrawVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v) &&
           std::fabs(v.x) < COORDINATE_LIMIT && std::fabs(v.y) < COORDINATE_LIMIT;
}

// SDL refuses a whole batch when one texture coordinate lies outside its texture.
bool insideTexture(const DrawVertex& v) {
    constexpr float SLACK = 1e-4f;
    return v.u >= -SLACK && v.u <= 1 + SLACK && v.v >= -SLACK && v.v <= 1 + SLACK;
}

// A texture not drawn for this many frames is dropped from the GPU; its Texture2D may be gone.
constexpr std::uint64_t TEXTURE_IDLE_FRAMES = 300;

bool toSdlFactor(int gl, SDL_BlendFactor* out) {
    switch (gl) {
        case GL_ZERO:
            *out = SDL_BLENDFACTOR_ZERO;
            return true;
        case GL_ONE:
            *out = SDL_BLENDFACTOR_ONE;
            return true;
        case GL_SRC_COLOR:
            *out = SDL_BLENDFACTOR_SRC_COLOR;
            return true;
        case GL_ONE_MINUS_SRC_COLOR:
            *out = SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
            return true;
        case GL_SRC_ALPHA:
            *out = SDL_BLENDFACTOR_SRC_ALPHA;
            return true;
        case GL_ONE_MINUS_SRC_ALPHA:
            *out = SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
            return true;
        case GL_DST_ALPHA:
            *out = SDL_BLENDFACTOR_DST_ALPHA;
            return true;
        case GL_ONE_MINUS_DST_ALPHA:
            *out = SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
            return true;
        case GL_DST_COLOR:
            *out = SDL_BLENDFACTOR_DST_COLOR;
            return true;
        case GL_ONE_MINUS_DST_COLOR:
            *out = SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    // The software renderer knows only SDL's fixed blend modes; accelerated ones compose others.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        customBlendSupported_ = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
}

SDL_BlendMode SdlRenderer::blendModeFor(BlendFunc blend, bool customModesSupported) {
    if (blend.src == GL_SRC_ALPHA && blend.dst == GL_ONE_MINUS_SRC_ALPHA) return SDL_BLENDMODE_BLEND;
    if (blend.src == GL_SRC_ALPHA && blend.dst == GL_ONE) return SDL_BLENDMODE_ADD;
    if (blend.src == GL_ONE && blend.dst == GL_ZERO) return SDL_BLENDMODE_NONE;
    if ((blend.src == GL_DST_COLOR && blend.dst == GL_ZERO) ||
        (blend.src == GL_ZERO && blend.dst == GL_SRC_COLOR))
        return SDL_BLENDMODE_MOD;
    SDL_BlendFactor src, dst;
    if (customModesSupported && toSdlFactor(blend.src, &src) && toSdlFactor(blend.dst, &dst))
        return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Without custom modes: anything adding onto the destination looks most like additive,
    // everything else like ordinary alpha blending (premultiplied pictures included).
    if (blend.dst == GL_ONE) return SDL_BLENDMODE_ADD;
    return SDL_BLENDMODE_BLEND;
}

void SdlRenderer::beginFrame(float designWidth, float designHeight, DrawColor clear) {
    ++frame_;
    batches_ = 0;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_) != 0)
        outputWidth_ = outputHeight_ = 0;
    scaleX_ = designWidth > 0 ? outputWidth_ / designWidth : 1;
    scaleY_ = designHeight > 0 ? outputHeight_ / designHeight : 1;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D* texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    CachedTexture& cached = textures_[texture->id()];
    cached.lastUsedFrame = frame_;
    if (cached.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(cached.texture, nullptr, nullptr, &w, &h);
        bool sameSize = w == texture->width() && h == texture->height();
        if (sameSize && cached.version == texture->version()) return cached.texture;
        if (sameSize) {
            // New pixels of the same size (a counting label): refill the upload in place.
            if (cached.texture == batchSdlTexture_) flush();
            SDL_UpdateTexture(cached.texture, nullptr, texture->pixels(), texture->width() * 4);
            cached.version = texture->version();
            return cached.texture;
        }
    }
    if (cached.texture) {
        // The batch being collected may still point at the old upload.
        if (cached.texture == batchSdlTexture_) flush();
        SDL_DestroyTexture(cached.texture);
        if (cached.texture == batchSdlTexture_) batchSdlTexture_ = nullptr;
    }
    cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture->width(), texture->height());
    cached.version = texture->version();
    if (!cached.texture) return nullptr;
    SDL_UpdateTexture(cached.texture, nullptr, texture->pixels(), texture->width() * 4);
    SDL_SetTextureScaleMode(cached.texture,
                            texture->isAntiAlias() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return cached.texture;
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                                BlendFunc blend) {
    count -= count % 3;
    if (!vertices || count == 0) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    SDL_Texture* sdlTexture = texture ? textureFor(texture) : nullptr;
    // A picture that cannot be uploaded is skipped rather than painted as a solid block.
    if (texture && !sdlTexture) return;
    SDL_BlendMode mode = blendModeFor(blend, customBlendSupported_);
    if (sdlTexture != batchSdlTexture_ || mode != batchBlend_) {
        flush();
        batchSdlTexture_ = sdlTexture;
        batchBlend_ = mode;
    }
    for (std::size_t i = 0; i < count; i += 3) {
        // A triangle with a broken corner is dropped whole.
        if (!isDrawable(vertices[i]) || !isDrawable(vertices[i + 1]) || !isDrawable(vertices[i + 2]))
            continue;
        if (sdlTexture && (!insideTexture(vertices[i]) || !insideTexture(vertices[i + 1]) ||
                           !insideTexture(vertices[i + 2]))) {
            // A picture area larger than its picture is a fault in the caller: say so, once a texture.
            if (reportedTextures_.insert(texture->id()).second)
                SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                            "a quad reaches outside its %dx%d texture (%s) and is not drawn",
                            texture->width(), texture->height(),
                            texture->getPath().empty() ? "no file" : texture->getPath().c_str());
            continue;
        }
        for (std::size_t k = i; k < i + 3; ++k) appendVertex(vertices[k]);
    }
}

void SdlRenderer::appendVertex(const DrawVertex& v) {
    SDL_Vertex out;
    out.position.x = v.x * scaleX_;
    out.position.y = outputHeight_ - v.y * scaleY_;
    out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    out.tex_coord.x = v.u;
    out.tex_coord.y = v.v;
    batch_.push_back(out);
}

void SdlRenderer::flush() {
    if (batch_.empty()) return;
    // Textured geometry blends by the texture's mode, untextured by the draw blend mode.
    if (batchSdlTexture_) SDL_SetTextureBlendMode(batchSdlTexture_, batchBlend_);
    SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
    if (SDL_RenderGeometry(renderer_, batchSdlTexture_, batch_.data(), static_cast<int>(batch_.size()),
                           nullptr, 0) != 0 &&
        !geometryFailureReported_) {
        geometryFailureReported_ = true;
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "a batch of %zu vertices could not be drawn: %s",
                    batch_.size(), SDL_GetError());
    }
    ++batches_;
    batch_.clear();
}

void SdlRenderer::pushClip(const ClipRect& rect) {
    flush();
    // Edges snap to the nearest pixel edge, so clips that touch tile without gap or overlap.
    int x0 = static_cast<int>(std::lround(rect.x * scaleX_));
    int x1 = static_cast<int>(std::lround((rect.x + rect.width) * scaleX_));
    int yTop = static_cast<int>(std::lround(outputHeight_ - (rect.y + rect.height) * scaleY_));
    int yBottom = static_cast<int>(std::lround(outputHeight_ - rect.y * scaleY_));
    SDL_Rect r{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
    if (!clips_.empty()) {
        SDL_Rect inter;
        if (SDL_IntersectRect(&clips_.back(), &r, &inter))
            r = inter;
        else
            r = {0, 0, 0, 0};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect& r = clips_.back();
    // An empty clip draws nothing; drawTriangles drops the triangles itself.
    if (r.w > 0 && r.h > 0) SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::endFrame() {
    flush();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    batchSdlTexture_ = nullptr;
    lastBatches_ = batches_;
    evictUnusedTextures();
}

void SdlRenderer::evictUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > TEXTURE_IDLE_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
