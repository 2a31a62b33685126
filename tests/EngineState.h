// What the test fixtures share: the engine back to the state of a fresh start, and waiting for
// worker threads while frames run (or without running any).
#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/AnimationCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/MessageBox.h"

namespace EngineState {

// No scene, no cached texture, frame or animation, default file settings, the settings store
// read afresh, no message box shown.
inline void reset() {
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AnimationCache::getInstance()->removeAll();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->resetForTests();
    engine::MessageBox::clear();
}

// Runs frames until `done` holds; false after ten seconds (or `frameCap` frames). Answers come from
// real worker threads, so the loop yields between frames. The bound is time, not frames: an idle
// frame takes well under a microsecond, so a frame count would run out before a one-second
// time-out on a fast machine.
inline bool pumpUntil(engine::HeadlessDriver& driver, const std::function<bool()>& done,
                      int frameCap = std::numeric_limits<int>::max()) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int frame = 0; frame < frameCap && std::chrono::steady_clock::now() < deadline; ++frame) {
        if (done()) return true;
        driver.runFrame();
        std::this_thread::yield();
    }
    return done();
}

// Waits for a condition another thread makes true, without running any frame; false after ten
// seconds.
inline bool waitWithoutFrames(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace EngineState
