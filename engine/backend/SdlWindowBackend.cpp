/*
 * Opens an SDL window, turns its events into touches and keys for the Director, shows finished
 * frames and holds the loop to a steady pace. Events come in through pollEvents, which hands them
 * one by one to handleEvent; mouse input then goes through queueMouse, where it is converted to
 * design coordinates. Two flags, mouseDown_ and minimised_, remember what was already reported, so
 * a release without a press or a repeated minimise passes nothing on. present and saveScreenshot
 * share the kept frame and its number, which decide whether a picture comes from memory or from
 * the renderer.
 */
#include "engine/backend/SdlWindowBackend.h"

#include "engine/backend/Screenshot.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"

namespace engine {

namespace {
constexpr int MOUSE_FINGER = 0;
// A plain enum converts to int by itself, which is what queueMouse takes, as the header does not
// know these names.
enum MousePhase { DOWN, MOVE, UP };
}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::create(const std::string& title, int width, int height,
                                                           std::string* error) {
    // Returning here, before any object exists, keeps the destructor from quitting subsystems that
    // were never started. From the next step on, each early return lets the destructor release
    // whatever was made so far.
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
    // Without an accelerated driver the window still works through SDL's software renderer; only
    // when both fail is it an error.
    if (!backend->renderer_)
        backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!backend->renderer_) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    backend->painter_ = std::make_unique<SdlRenderer>(backend->renderer_);
    // Gives the Director its first size now rather than waiting for a resize event.
    backend->windowResized();
    return backend;
}

// Tears down in reverse order of creation: the painter holds the renderer, and the renderer
// belongs to the window.
SdlWindowBackend::~SdlWindowBackend() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Renderer* SdlWindowBackend::renderer() {
    return painter_.get();
}

void SdlWindowBackend::windowResized() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A zero size is not passed on, so the Director keeps the last usable one.
    if (w > 0 && h > 0) Director::getInstance()->setWindowSize(w, h);
}

void SdlWindowBackend::queueMouse(int phase, int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // SDL counts from the top; the game's window points start at the lower left.
    Director* director = Director::getInstance();
    // In a window 600 points high, a click at y = 150 from the top becomes 450 from the bottom
    // before the Director maps it to the design area.
    Vec2 design = director->windowToDesign(Vec2(static_cast<float>(x), static_cast<float>(h - y)));
    TouchDispatcher::Phase p = phase == DOWN   ? TouchDispatcher::Phase::BEGAN
                               : phase == MOVE ? TouchDispatcher::Phase::MOVED
                                               : TouchDispatcher::Phase::ENDED;
    director->queueTouch(p, MOUSE_FINGER, design, Touch::Source::MOUSE);
}

bool SdlWindowBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) windowResized();
            // The flag lets the handler hear each change once; a SHOWN event without an earlier
            // minimise, as when the window first opens, is ignored.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                minimised_ = true;
                if (visibilityHandler_) visibilityHandler_(false);
            }
            if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                minimised_) {
                minimised_ = false;
                if (visibilityHandler_) visibilityHandler_(true);
            }
            // The release may go to another window, so the touch is cancelled instead of left
            // hanging. With mouseDown_ cleared, later motion or a late release queues nothing.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                Director::getInstance()->getTouchDispatcher()->cancelAllTouches();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of finger touches, marked with this id; they do not
            // start a mouse press.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                queueMouse(DOWN, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) queueMouse(MOVE, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                queueMouse(UP, event.button.x, event.button.y);
            }
            break;
        case SDL_KEYDOWN:
            // Holding the key down makes SDL repeat the event; only the first press counts.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                event.key.keysym.sym == SDLK_AC_BACK)
                Director::getInstance()->queueBackKey();
            else if (event.key.keysym.sym == SDLK_MENU)
                Director::getInstance()->queueMenuKey();
            break;
        default:
            break;
    }
    return true;
}

bool SdlWindowBackend::pollEvents() {
    bool open = true;
    SDL_Event event;
    // The queue is emptied even after a quit, so events behind it are still handled.
    while (SDL_PollEvent(&event))
        if (!handleEvent(event)) open = false;
    return open;
}

void SdlWindowBackend::present() {
    if (keepsLastFrame_) {
        // The copy must be taken before SDL_RenderPresent, after which the back buffer's contents
        // can no longer be relied on.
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
    // A zero deadline means no frame has been paced yet. Being more than four intervals late drops
    // the backlog; a smaller delay is made up by shorter waits.
    if (nextFrameTicks_ == 0 || now > nextFrameTicks_ + interval * 4) {
        // First frame, or far behind (the window was dragged, a breakpoint): start afresh.
        nextFrameTicks_ = now + interval;
        return;
    }
    // Sleep most of the wait, then spin the last millisecond for an even 60 frames a second.
    while (true) {
        now = SDL_GetPerformanceCounter();
        if (now >= nextFrameTicks_) break;
        // With 1,000,000 ticks a second and 16,666 left, this gives 16 ms, so the sleep is 15 ms
        // and the loop then looks at the clock again.
        std::uint64_t remainingMs = (nextFrameTicks_ - now) * 1000 / frequency;
        if (remainingMs > 1) SDL_Delay(static_cast<Uint32>(remainingMs - 1));
    }
    // Counting from the deadline rather than from now keeps small delays from adding up: a frame 2
    // ms late makes the next wait 2 ms shorter.
    nextFrameTicks_ += interval;
}

}  // namespace engine
