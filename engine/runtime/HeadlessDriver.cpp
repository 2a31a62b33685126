/*
 * Plays scripted input against the Director's frame counter. Planned events wait in a multimap
 * keyed by frame number; runFrame moves the ones due into the Director's input queue, runs one
 * frame and then, if asked, advances the clock. The touchDown family and backKey bypass the plan
 * and queue at once, so they land in whichever frame runs next. Frame count, window size and queue
 * belong to the one Director, so all drivers share them.
 */
#include "engine/runtime/HeadlessDriver.h"

#include "engine/core/Clock.h"
#include "engine/runtime/Director.h"

namespace engine {

HeadlessDriver::HeadlessDriver(int windowWidth, int windowHeight) {
    Director* director = Director::getInstance();
    director->setWindowSize(windowWidth, windowHeight);
    director->setAnimationInterval(1.0 / 60);
    director->startAnimation();
}

std::uint64_t HeadlessDriver::frame() const {
    return Director::getInstance()->getTotalFrames();
}

void HeadlessDriver::queuePlannedFor(std::uint64_t frameNumber) {
    Director* director = Director::getInstance();
    // Events planned for the same frame come out in the order they were added, which multimap
    // guarantees for equal keys.
    auto range = planned_.equal_range(frameNumber);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.back)
            director->queueBackKey();
        else
            director->queueTouch(it->second.phase, it->second.id, it->second.location);
    }
    planned_.erase(range.first, range.second);
}

void HeadlessDriver::runFrame() {
    Director* director = Director::getInstance();
    // The total counts finished frames, so after 10 frames the entries under 11 are due. They must
    // be queued before mainLoop, which delivers input.
    queuePlannedFor(director->getTotalFrames() + 1);
    director->mainLoop();
    // Advanced after the frame, so code running inside it still sees the time before the step.
    if (advancesClock_) Clock::advance(director->getAnimationInterval());
}

void HeadlessDriver::runFrames(int count) {
    for (int i = 0; i < count; ++i) runFrame();
}

void HeadlessDriver::touchDown(const Vec2& point, int id) {
    Director::getInstance()->queueTouch(TouchDispatcher::Phase::BEGAN, id, point);
}

void HeadlessDriver::touchMove(const Vec2& point, int id) {
    Director::getInstance()->queueTouch(TouchDispatcher::Phase::MOVED, id, point);
}

void HeadlessDriver::touchUp(const Vec2& point, int id) {
    Director::getInstance()->queueTouch(TouchDispatcher::Phase::ENDED, id, point);
}

void HeadlessDriver::touchCancel(const Vec2& point, int id) {
    Director::getInstance()->queueTouch(TouchDispatcher::Phase::CANCELLED, id, point);
}

void HeadlessDriver::touchDownAtWindow(const Vec2& windowPoint, int id) {
    touchDown(Director::getInstance()->windowToDesign(windowPoint), id);
}

void HeadlessDriver::touchMoveAtWindow(const Vec2& windowPoint, int id) {
    touchMove(Director::getInstance()->windowToDesign(windowPoint), id);
}

void HeadlessDriver::touchUpAtWindow(const Vec2& windowPoint, int id) {
    touchUp(Director::getInstance()->windowToDesign(windowPoint), id);
}

void HeadlessDriver::backKey() {
    Director::getInstance()->queueBackKey();
}

void HeadlessDriver::tap(const Vec2& point, int id) {
    // With 10 frames run, the touch begins in frame 11 and ends in 12, so the tap needs two more
    // runFrame calls to complete.
    std::uint64_t next = frame() + 1;
    touchAt(next, TouchDispatcher::Phase::BEGAN, point, id);
    touchAt(next + 1, TouchDispatcher::Phase::ENDED, point, id);
}

// The frame number must be greater than frame(): runFrame looks up just the coming number and does
// not go back for earlier ones.
void HeadlessDriver::touchAt(std::uint64_t frameNumber, TouchDispatcher::Phase phase, const Vec2& designPoint,
                             int id) {
    Planned p;
    p.phase = phase;
    p.location = designPoint;
    p.id = id;
    planned_.emplace(frameNumber, p);
}

void HeadlessDriver::touchAtWindow(std::uint64_t frameNumber, TouchDispatcher::Phase phase,
                                   const Vec2& windowPoint, int id) {
    // Converted while planning, so the window size at this call counts, not the size when the
    // frame runs.
    touchAt(frameNumber, phase, Director::getInstance()->windowToDesign(windowPoint), id);
}

void HeadlessDriver::backKeyAt(std::uint64_t frameNumber) {
    Planned p;
    p.back = true;
    planned_.emplace(frameNumber, p);
}

}  // namespace engine
