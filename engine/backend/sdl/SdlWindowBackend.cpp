#include "engine/backend/sdl/SdlWindowBackend.h"

#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {
constexpr int MOUSE_FINGER = 0;
}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::create(const std::string& title, int width, int height,
                                                           std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend());
    // Smooth scaling when the window is larger than the design area.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    backend->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!backend->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Frames are paced by our own clock, not the display's refresh (which need not be 60 Hz).
    backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!backend->renderer_)
        backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!backend->renderer_) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    backend->painter_ = std::make_unique<SdlRenderer>(backend->renderer_);
    return backend;
}

SdlWindowBackend::~SdlWindowBackend() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Renderer* SdlWindowBackend::renderer() {
    return painter_.get();
}

InputEvent SdlWindowBackend::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return InputEvent::resized(w, h);
}

void SdlWindowBackend::handleEvent(const SDL_Event& event, std::vector<InputEvent>& events) {
    using Kind = InputEvent::Kind;
    auto mouse = [&events](Kind kind, int x, int y) {
        events.push_back(InputEvent::touch(kind, MOUSE_FINGER, static_cast<float>(x), static_cast<float>(y)));
    };
    switch (event.type) {
        case SDL_QUIT:
            events.push_back(InputEvent::of(Kind::QUIT));
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                InputEvent size = windowSize();
                if (size.width > 0 && size.height > 0) events.push_back(size);
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                minimised_ = true;
                events.push_back(InputEvent::of(Kind::HIDDEN));
            }
            if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                minimised_) {
                minimised_ = false;
                events.push_back(InputEvent::of(Kind::SHOWN));
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                events.push_back(InputEvent::of(Kind::CANCEL_ALL_TOUCHES));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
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
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                event.key.keysym.sym == SDLK_AC_BACK)
                events.push_back(InputEvent::of(Kind::BACK_KEY));
            else if (event.key.keysym.sym == SDLK_MENU)
                events.push_back(InputEvent::of(Kind::MENU_KEY));
            break;
        default:
            break;
    }
}

void SdlWindowBackend::pollEvents(std::vector<InputEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event, events);
}

void SdlWindowBackend::present() {
    if (keepsLastFrame_) {
        lastFrame_.reset(Screenshot::capture(renderer_, nullptr));
        lastFrameNumber_ = painter_->frameNumber();
    }
    SDL_RenderPresent(renderer_);
}

bool SdlWindowBackend::saveScreenshot(const std::string& path, std::string* error) {
    // Nothing drawn since the last frame was shown: the kept copy is that frame.
    if (lastFrame_ && lastFrameNumber_ == painter_->frameNumber())
        return Screenshot::saveSurface(lastFrame_.get(), path, error);
    return Screenshot::save(renderer_, path, error);
}

void SdlWindowBackend::waitForNextFrame() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto interval =
        static_cast<std::uint64_t>(Director::getInstance()->getAnimationInterval() * frequency);
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (nextFrameTicks_ == 0 || now > nextFrameTicks_ + interval * 4) {
        // First frame, or far behind (the window was dragged, a breakpoint): start afresh.
        nextFrameTicks_ = now + interval;
        return;
    }
    // Sleep most of the wait, then spin the last millisecond for an even 60 frames a second.
    while (true) {
        now = SDL_GetPerformanceCounter();
        if (now >= nextFrameTicks_) break;
        std::uint64_t remainingMs = (nextFrameTicks_ - now) * 1000 / frequency;
        if (remainingMs > 1) SDL_Delay(static_cast<Uint32>(remainingMs - 1));
    }
    nextFrameTicks_ += interval;
}

}  // namespace engine
