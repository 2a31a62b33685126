// Frames without a display drawn by the GLES painter into an off-screen EGL pbuffer of the
// window's size: the phone's drawing path, anywhere (screenshots read the pixels back).
#pragma once

#include <memory>
#include <string>

#include "engine/backend/DisplayBackend.h"

namespace engine {

class EglPbufferContext;
class GlesRenderer;

class HeadlessGlesBackend : public DisplayBackend {
public:
    // Null with a one-line reason when no OpenGL ES 2 context can be had.
    static std::unique_ptr<HeadlessGlesBackend> create(int width, int height, std::string* error);
    ~HeadlessGlesBackend() override;
    HeadlessGlesBackend(const HeadlessGlesBackend&) = delete;
    HeadlessGlesBackend& operator=(const HeadlessGlesBackend&) = delete;

    Renderer* renderer() override;
    void pollEvents(std::vector<InputEvent>&) override {}
    void present() override {}
    bool saveScreenshot(const std::string& path, std::string* error) override;

    GlesRenderer* glesRenderer() const { return painter_.get(); }
    EglPbufferContext* context() const { return context_.get(); }

private:
    HeadlessGlesBackend() = default;

    std::unique_ptr<EglPbufferContext> context_;
    std::unique_ptr<GlesRenderer> painter_;
};

}  // namespace engine
