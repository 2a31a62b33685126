// Where frames go: a desktop window, an off-screen surface, or nowhere. The shell drives it once
// per frame: poll input (and hand it on), let the Director run the frame (drawing through
// `renderer()`), then take any screenshot and present.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/InputEvent.h"

namespace engine {

class Renderer;

// Which painter a backend draws with: SDL's renderer (software off-screen) or OpenGL ES 2.
enum class PainterKind { SDL, GLES };

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // The painter the Director draws through; null when frames are not drawn.
    virtual Renderer* renderer() = 0;
    // Appends the window and input events that arrived since the last poll (a closed window
    // reports QUIT).
    virtual void pollEvents(std::vector<InputEvent>& events) = 0;
    // Shows the finished frame.
    virtual void present() = 0;
    // Writes the last drawn frame as PNG (before present).
    virtual bool saveScreenshot(const std::string& path, std::string* error) = 0;
    // Waits until the next frame is due (real time for a window, no wait otherwise).
    virtual void waitForNextFrame() {}
};

}  // namespace engine
