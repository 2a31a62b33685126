// An OpenGL ES 2 context without any display: Mesa's surfaceless EGL platform with an off-screen
// pbuffer of a fixed size, made current on the creating thread. It stands in for the phone's GL
// view (tests, benchmarks, `vexmoor --headless --renderer gles`); the default EGL display would
// need an X server.
#pragma once

#include <memory>
#include <string>

namespace engine {

class EglPbufferContext {
public:
    // Null with a one-line reason when no such context can be had.
    static std::unique_ptr<EglPbufferContext> create(int width, int height, std::string* error);
    // Releases and destroys the context and its surface (the context is lost).
    ~EglPbufferContext();
    EglPbufferContext(const EglPbufferContext&) = delete;
    EglPbufferContext& operator=(const EglPbufferContext&) = delete;

    // Makes it current again on the calling thread.
    bool makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }
    // The GL renderer's name (e.g. "llvmpipe"), for reports.
    std::string rendererName() const;

private:
    EglPbufferContext() = default;

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
