// Runs the Director's frames on demand with a fixed 1/60 s step and plays input at chosen
// frames: what every test and the simulator use instead of a window.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/runtime/TouchDispatcher.h"

namespace engine {

class HeadlessDriver {
public:
    // Sets the window size (pixels) and the 1/60 s interval and starts the animation.
    explicit HeadlessDriver(int windowWidth = 480, int windowHeight = 320);

    // Advances the virtual Clock by the frame step after every frame (the simulator's clock).
    void setAdvancesClock(bool advances) { advancesClock_ = advances; }

    void runFrame();
    void runFrames(int count);
    // Frames run so far by the Director; the next frame run is frame() + 1.
    std::uint64_t frame() const;

    // Input for the next frame run, in design points (or window points for the *AtWindow forms:
    // pixels, origin lower left).
    void touchDown(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchUp(const Vec2& point, int id = 0);
    void touchCancel(const Vec2& point, int id = 0);
    void touchDownAtWindow(const Vec2& windowPoint, int id = 0);
    void touchMoveAtWindow(const Vec2& windowPoint, int id = 0);
    void touchUpAtWindow(const Vec2& windowPoint, int id = 0);
    void backKey();
    // Down in the next frame, up in the one after.
    void tap(const Vec2& point, int id = 0);

    // Input delivered during frame `frameNumber` (1 = the first frame the Director runs).
    void touchAt(std::uint64_t frameNumber, TouchDispatcher::Phase phase, const Vec2& designPoint,
                 int id = 0);
    void touchAtWindow(std::uint64_t frameNumber, TouchDispatcher::Phase phase, const Vec2& windowPoint,
                       int id = 0);
    void backKeyAt(std::uint64_t frameNumber);

private:
    struct Planned {
        bool back = false;
        TouchDispatcher::Phase phase = TouchDispatcher::Phase::BEGAN;
        Vec2 location;
        int id = 0;
    };
    void queuePlannedFor(std::uint64_t frameNumber);

    std::multimap<std::uint64_t, Planned> planned_;
    bool advancesClock_ = false;
};

}  // namespace engine
