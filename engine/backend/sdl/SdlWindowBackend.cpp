/*
 * Runs a desktop window with one of two painters, SDL's renderer or GLES in its own context, and
 * turns SDL events into the engine's. create() starts the SDL subsystems, opens the window and
 * then the chosen painter; the destructor undoes this in reverse. pollEvents() drains SDL's queue:
 * touches and window changes go to the caller's list, editing keys and the wheel to KeyInput.
 * present() may copy the picture before showing it, and saveScreenshot() uses that copy while the
 * painter's frame number is unchanged. waitForNextFrame() paces the loop against a running
 * deadline.
 */
#include "engine/backend/sdl/SdlWindowBackend.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/gles/GlesRenderer.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/KeyInput.h"

namespace engine {

namespace {
constexpr int MOUSE_FINGER = 0;
}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::create(const std::string& title, int width, int height,
                                                           PainterKind painter, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once the subsystems have started, so the destructor's SDL_QuitSubSystem matches
    // that start on the failing returns below as well.
    std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (painter == PainterKind::GLES) {
        // GL ES through EGL, as on the phone (X11's GLX would give desktop GL).
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        // SDL reads these attributes when it creates the window and its context, so they must be
        // set before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        flags |= SDL_WINDOW_OPENGL;
    }
    backend->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!backend->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    const bool open =
        painter == PainterKind::GLES ? backend->openGlesPainter(error) : backend->openSdlPainter(error);
    if (open) return backend;
    if (painter == PainterKind::GLES) {
        // A window asked for next (SDL's renderer, as a fallback) must not inherit the GL ES wishes.
        SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
        SDL_ResetHint(SDL_HINT_OPENGL_ES_DRIVER);
        SDL_GL_ResetAttributes();
    }
    return nullptr;
}

bool SdlWindowBackend::openSdlPainter(std::string* error) {
    // Smooth scaling when the window is larger than the design area.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Frames are paced by our own clock, not the display's refresh (which need not be 60 Hz).
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without a hardware renderer the window still opens, drawn by SDL's software one.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    painter_ = std::make_unique<SdlRenderer>(renderer_);
    return true;
}

bool SdlWindowBackend::openGlesPainter(std::string* error) {
    // This also makes the context current on the calling thread, which the painter's GL calls
    // below depend on.
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        if (error) *error = std::string("no OpenGL ES 2 context for the window: ") + SDL_GetError();
        return false;
    }
    // Our own clock paces the frames.
    SDL_GL_SetSwapInterval(0);
    std::string why;
    glesPainter_ = GlesRenderer::create(&why);
    if (!glesPainter_) {
        if (error) *error = "cannot draw into the window with OpenGL ES 2: " + why;
        return false;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glesPainter_->setSurfaceSize(w, h);
    return true;
}

SdlWindowBackend::~SdlWindowBackend() {
    // Painters go before the context or renderer they draw with, and the window goes last. Each
    // handle is checked because a create() that failed halfway also ends up here.
    painter_.reset();
    glesPainter_.reset();
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Renderer* SdlWindowBackend::renderer() {
    if (glesPainter_) return glesPainter_.get();
    return painter_.get();
}

std::uint64_t SdlWindowBackend::painterFrame() const {
    if (glesPainter_) return glesPainter_->frameNumber();
    return painter_ ? painter_->frameNumber() : 0;
}

// The caller owns the returned surface and must free it.
SDL_Surface* SdlWindowBackend::capture(std::string* error) const {
    if (!glesPainter_) return Screenshot::capture(renderer_, error);
    std::vector<std::uint8_t> rgba;
    if (!glesPainter_->readPixels(&rgba)) {
        if (error) *error = "cannot read the window's picture back from GL";
        return nullptr;
    }
    const int w = glesPainter_->surfaceWidth(), h = glesPainter_->surfaceHeight();
    // RGBA32 means the bytes R, G, B, A in memory order on any CPU, so the rows from GL can be
    // copied without conversion.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = std::string("cannot keep the picture: ") + SDL_GetError();
        return nullptr;
    }
    // Copied row by row because SDL may pad its rows: the source advances by w * 4 bytes, the
    // surface by its pitch.
    for (int y = 0; y < h; ++y)
        std::memcpy(
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
            rgba.data() + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
    return surface;
}

// In window points, the unit of the mouse positions too, not the drawable's pixels that the GLES
// painter is given.
InputEvent SdlWindowBackend::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return InputEvent::resized(w, h);
}

void SdlWindowBackend::handleEvent(const SDL_Event& event, std::vector<InputEvent>& events) {
    using Kind = InputEvent::Kind;
    auto mouse = [&events](Kind kind, int x, int y) {
        events.push_back(InputEvent::touch(kind, MOUSE_FINGER, static_cast<float>(x), static_cast<float>(y),
                                           Touch::Source::MOUSE));
    };
    switch (event.type) {
        case SDL_QUIT:
            events.push_back(InputEvent::of(Kind::QUIT));
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                InputEvent size = windowSize();
                // An empty size is not reported, so receivers never get a zero width or height
                // from here.
                if (size.width > 0 && size.height > 0) events.push_back(size);
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                minimised_ = true;
                events.push_back(InputEvent::of(Kind::HIDDEN));
            }
            // SDL also sends these when a window first appears or leaves the maximised state; the
            // flag lets SHOWN through only after a HIDDEN.
            if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                minimised_) {
                minimised_ = false;
                events.push_back(InputEvent::of(Kind::SHOWN));
            }
            // The button may be released outside the window's sight, so the touch is cancelled
            // now. With mouseDown_ cleared, a late button-up sends no TOUCH_ENDED.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                events.push_back(InputEvent::of(Kind::CANCEL_ALL_TOUCHES));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from a touch screen are ignored. Moves and releases
            // count only after a press accepted here.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                mouse(Kind::TOUCH_BEGAN, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) mouse(Kind::TOUCH_MOVED, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                mouse(Kind::TOUCH_ENDED, event.button.x, event.button.y);
            }
            break;
        case SDL_KEYDOWN:
            // Holding a key gives one press: auto-repeat is dropped for the back key and the
            // editing keys alike.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                event.key.keysym.sym == SDLK_AC_BACK)
                events.push_back(InputEvent::of(Kind::BACK_KEY));
            else if (event.key.keysym.sym == SDLK_MENU)
                events.push_back(InputEvent::of(Kind::MENU_KEY));
            else
                queueKey(event.key.keysym.sym, event.key.keysym.mod);
            break;
        case SDL_MOUSEWHEEL:
            // Sideways scrolling has y == 0 and is ignored. One event queues one press, however
            // large its y is.
            if (event.wheel.y != 0) {
                KeyInput::Press press;
                press.key = event.wheel.y > 0 ? "wheelup" : "wheeldown";
                press.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
                KeyInput::queue(press);
            }
            break;
        default:
            break;
    }
}

// Editing keys go straight to their own queue, which the screen that edits drains each frame.
void SdlWindowBackend::queueKey(int sym, int mod) {
    KeyInput::Press press;
    // SDL's codes for these keys equal their ASCII characters, so the cast gives the text. Shift
    // with A still yields "a", with press.shift set.
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) {
        press.key = std::string(1, static_cast<char>(sym));
    } else if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        // The codes of keypad 1 to 9 are consecutive: keypad 7 gives '1' + 6, which is '7'. Keypad
        // 0 follows 9 in SDL's order, hence its own branch.
        press.key = std::string(1, static_cast<char>('1' + (sym - SDLK_KP_1)));
    } else if (sym == SDLK_KP_0) {
        press.key = "0";
    } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        press.key = "return";
    } else if (sym == SDLK_DELETE) {
        press.key = "delete";
    } else if (sym == SDLK_LEFT || sym == SDLK_RIGHT || sym == SDLK_UP || sym == SDLK_DOWN) {
        press.key = sym == SDLK_LEFT ? "left" : sym == SDLK_RIGHT ? "right" : sym == SDLK_UP ? "up" : "down";
    } else {
        // Any other key is dropped before something is queued.
        return;
    }
    press.ctrl = (mod & KMOD_CTRL) != 0;
    press.shift = (mod & KMOD_SHIFT) != 0;
    KeyInput::queue(press);
}

void SdlWindowBackend::pollEvents(std::vector<InputEvent>& events) {
    if (glesPainter_) {
        // The drawable's pixels (more than the window's points on a high-density screen).
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        glesPainter_->setSurfaceSize(w, h);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event, events);
}

void SdlWindowBackend::present() {
    // The copy must come before the swap, while the back buffer still holds the picture. If it
    // fails, lastFrame_ is null and saveScreenshot() reads from the painter instead.
    if (keepsLastFrame_) {
        lastFrame_.reset(capture(nullptr));
        lastFrameNumber_ = painterFrame();
    }
    if (glContext_)
        SDL_GL_SwapWindow(window_);
    else
        SDL_RenderPresent(renderer_);
}

bool SdlWindowBackend::saveScreenshot(const std::string& path, std::string* error) {
    // Nothing drawn since the last frame was shown: the kept copy is that frame.
    if (lastFrame_ && lastFrameNumber_ == painterFrame())
        return Screenshot::saveSurface(lastFrame_.get(), path, error);
    std::unique_ptr<SDL_Surface, SurfaceDeleter> picture(capture(error));
    return picture && Screenshot::saveSurface(picture.get(), path, error);
}

void SdlWindowBackend::waitForNextFrame() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    // Seconds times ticks per second: 1/60 s at 10,000,000 ticks per second gives 166,666 ticks.
    const auto interval =
        static_cast<std::uint64_t>(Director::getInstance()->getAnimationInterval() * frequency);
    std::uint64_t now = SDL_GetPerformanceCounter();
    // More than four intervals late, about 67 ms at 60 frames a second, the missed frames are
    // given up instead of being rushed through.
    if (nextFrameTicks_ == 0 || now > nextFrameTicks_ + interval * 4) {
        // First frame, or far behind (the window was dragged, a breakpoint): start afresh.
        nextFrameTicks_ = now + interval;
        return;
    }
    // Sleep most of the wait, then spin the last millisecond for an even 60 frames a second.
    while (true) {
        now = SDL_GetPerformanceCounter();
        if (now >= nextFrameTicks_) break;
        // Rounded down to whole milliseconds: 16.6 ms left counts as 16 and sleeps 15. The loop
        // then checks the clock again, as SDL_Delay may run over.
        std::uint64_t remainingMs = (nextFrameTicks_ - now) * 1000 / frequency;
        if (remainingMs > 1) SDL_Delay(static_cast<Uint32>(remainingMs - 1));
    }
    // Counted from the old deadline, not from now, so small delays do not add up and a slightly
    // late frame is followed by a shorter wait.
    nextFrameTicks_ += interval;
}

}  // namespace engine
