/*
 * Builds an optional off-screen drawing chain: a 32-bit surface, an SDL software renderer that
 * draws into it, and a painter on top. With drawing off all three stay null, so renderer() gives
 * null and saveScreenshot() fails with a reason.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

std::unique_ptr<HeadlessBackend> HeadlessBackend::create(int width, int height, bool render,
                                                         std::string* error) {
    std::unique_ptr<HeadlessBackend> backend(new HeadlessBackend());
    if (!render) return backend;
    if (width <= 0 || height <= 0) {
        if (error) *error = "the off-screen picture needs a positive size";
        return nullptr;
    }
    backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (backend->surface_) backend->renderer_ = SDL_CreateSoftwareRenderer(backend->surface_);
    // Catches a failed surface too, since renderer_ then stays null. The local backend's
    // destructor frees whichever part was made.
    if (!backend->renderer_) {
        if (error) *error = std::string("cannot make the off-screen picture: ") + SDL_GetError();
        return nullptr;
    }
    backend->painter_ = std::make_unique<SdlRenderer>(backend->renderer_);
    return backend;
}

HeadlessBackend::~HeadlessBackend() {
    // The painter's textures belong to the SDL renderer, so it goes first.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // The software renderer does not own its target surface, so the surface is freed separately
    // and after it.
    if (surface_) SDL_FreeSurface(surface_);
}

Renderer* HeadlessBackend::renderer() {
    return painter_.get();
}

bool HeadlessBackend::saveScreenshot(const std::string& path, std::string* error) {
    if (!renderer_) {
        if (error) *error = "no screenshot without drawing (--no-render)";
        return false;
    }
    return Screenshot::save(renderer_, path, error);
}

}  // namespace engine
