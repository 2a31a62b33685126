// Work handed from another thread runs on the main loop only while its object still exists.
#include <gtest/gtest.h>

#include <thread>

#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "ui/SHMainLoopRelay.h"

namespace {

struct Screen {
    int heard = 0;
    SHMainLoopRelay<Screen> relay{this};
};

TEST(MainLoopRelay, WorkReachesTheMainLoopOnlyWhileTheObjectLives) {
    engine::Director::getInstance()->reset();
    engine::HeadlessDriver driver;
    auto alive = std::make_unique<Screen>();
    auto gone = std::make_unique<Screen>();
    std::thread platform([&] {
        alive->relay.post([](Screen* s) { ++s->heard; });
        gone->relay.post([](Screen* s) { ++s->heard; });
    });
    platform.join();
    EXPECT_EQ(alive->heard, 0);
    gone.reset();
    driver.runFrame();
    EXPECT_EQ(alive->heard, 1);
    engine::Director::getInstance()->reset();
}

}  // namespace
