/*
 * Joins an off-screen EGL context and the GLES painter that draws in it. create() makes the
 * context first, because the painter needs a current one to set itself up, and hands out a backend
 * only when both exist. That is why saveScreenshot() uses the painter without a null check.
 */
#include "engine/backend/headless/HeadlessGlesBackend.h"

#include <cstdint>
#include <vector>

#include "engine/backend/gles/GlesRenderer.h"
#include "engine/backend/headless/EglPbufferContext.h"
#include "engine/core/RefPtr.h"
#include "engine/io/Texture2D.h"

namespace engine {

std::unique_ptr<HeadlessGlesBackend> HeadlessGlesBackend::create(int width, int height, std::string* error) {
    std::unique_ptr<HeadlessGlesBackend> backend(new HeadlessGlesBackend());
    backend->context_ = EglPbufferContext::create(width, height, error);
    if (!backend->context_) return nullptr;
    std::string why;
    backend->painter_ = GlesRenderer::create(&why);
    if (!backend->painter_) {
        if (error) *error = "cannot draw with OpenGL ES 2: " + why;
        return nullptr;
    }
    backend->painter_->setSurfaceSize(width, height);
    return backend;
}

HeadlessGlesBackend::~HeadlessGlesBackend() {
    // The painter's objects live in the context, so it goes first.
    painter_.reset();
    context_.reset();
}

Renderer* HeadlessGlesBackend::renderer() {
    return painter_.get();
}

bool HeadlessGlesBackend::saveScreenshot(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> rgba;
    if (!painter_->readPixels(&rgba)) {
        if (error) *error = "cannot read the picture back from GL";
        return false;
    }
    // The bytes are handed over with std::move, so rgba must not be read after this. A texture
    // that cannot be made and a failed write end in the same message.
    RefPtr<Texture2D> picture(
        Texture2D::createWithPixels(painter_->surfaceWidth(), painter_->surfaceHeight(), std::move(rgba)));
    if (!picture || !picture->saveToFile(path)) {
        if (error) *error = "cannot write the screenshot '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace engine
