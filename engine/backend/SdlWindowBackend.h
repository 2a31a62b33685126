// The desktop window: resizable (the design area follows its aspect ratio), the mouse acts as one
// finger, Escape and Backspace are the back key, and frames are paced to the Director's interval.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/DisplayBackend.h"

namespace engine {

class SdlRenderer;

class SdlWindowBackend : public DisplayBackend {
public:
    // Opens the window (size in window points); null with a reason in *error without a display.
    static std::unique_ptr<SdlWindowBackend> create(const std::string& title, int width, int height,
                                                    std::string* error);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    Renderer* renderer() override;
    bool pollEvents() override;
    void present() override;
    bool saveScreenshot(const std::string& path, std::string* error) override;
    void waitForNextFrame() override;

    // Told when the window is minimised (false) and shown again (true); the game goes to the
    // background and comes back.
    void setVisibilityHandler(std::function<void(bool shown)> handler) {
        visibilityHandler_ = std::move(handler);
    }

    // Keeps a copy of every frame shown, so a screenshot asked for after the window showed its
    // last frame (the run was closed) still has a picture; a shown back buffer is undefined.
    void setKeepsLastFrame(bool keeps) { keepsLastFrame_ = keeps; }

    // Handles one SDL event as the window would (tests feed synthetic events); false for a quit.
    bool handleEvent(const SDL_Event& event);
    SDL_Window* window() const { return window_; }

private:
    // Editing keys (letters, Delete, arrows) with their modifiers, for the screen that takes them.
    void queueKey(int sym, int mod);
    SdlWindowBackend() = default;
    void windowResized();
    void queueMouse(int phase, int x, int y);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> painter_;
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    bool keepsLastFrame_ = false;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> lastFrame_;
    std::uint64_t lastFrameNumber_ = 0;
    bool mouseDown_ = false;
    bool minimised_ = false;
    std::function<void(bool shown)> visibilityHandler_;
    std::uint64_t nextFrameTicks_ = 0;
};

}  // namespace engine
