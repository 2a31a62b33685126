// The desktop window: resizable (the design area follows its aspect ratio), the mouse acts as one
// finger, Escape and Backspace are the back key, minimising hides the game, and frames are paced
// to the Director's interval. What it polls it returns as input events; the shell delivers them.
// It paints with SDL's renderer or, in a GL ES 2 context of its own, with the GLES painter.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/DisplayBackend.h"

namespace engine {

class GlesRenderer;
class SdlRenderer;

class SdlWindowBackend : public DisplayBackend {
public:
    // Opens the window (size in window points); null with a reason in *error without a display
    // or (GLES) without an OpenGL ES 2 context.
    static std::unique_ptr<SdlWindowBackend> create(const std::string& title, int width, int height,
                                                    PainterKind painter, std::string* error);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    Renderer* renderer() override;
    void pollEvents(std::vector<InputEvent>& events) override;
    void present() override;
    bool saveScreenshot(const std::string& path, std::string* error) override;
    void waitForNextFrame() override;

    // Keeps a copy of every frame shown, so a screenshot asked for after the window showed its
    // last frame (the run was closed) still has a picture; a shown back buffer is undefined.
    void setKeepsLastFrame(bool keeps) { keepsLastFrame_ = keeps; }

    // Turns one SDL event into the input events it means (tests feed synthetic events).
    void handleEvent(const SDL_Event& event, std::vector<InputEvent>& events);
    SDL_Window* window() const { return window_; }
    PainterKind painterKind() const { return glContext_ ? PainterKind::GLES : PainterKind::SDL; }
    // The window's size now, as the RESIZED event that tells it.
    InputEvent windowSize() const;

private:
    // Editing keys (letters, Delete, arrows) with their modifiers, for the screen that takes them.
    static void queueKey(int sym, int mod);
    SdlWindowBackend() = default;
    bool openSdlPainter(std::string* error);
    bool openGlesPainter(std::string* error);
    // A copy of the picture drawn last (null when it cannot be read).
    SDL_Surface* capture(std::string* error) const;
    std::uint64_t painterFrame() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> painter_;
    SDL_GLContext glContext_ = nullptr;
    std::unique_ptr<GlesRenderer> glesPainter_;
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    bool keepsLastFrame_ = false;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> lastFrame_;
    std::uint64_t lastFrameNumber_ = 0;
    bool mouseDown_ = false;
    bool minimised_ = false;
    std::uint64_t nextFrameTicks_ = 0;
};

}  // namespace engine
