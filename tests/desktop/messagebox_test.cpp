// The in-game message box of the desktop: shown over the running scene, holding every touch until
// its OK is tapped.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "desktop/DesktopEvents.h"
#include "desktop/MessageBoxLayer.h"
#include "engine/backend/EventTrace.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// Puts a touch-counting layer into a running headless scene, raises message boxes through
// DesktopEvents, and checks when the box appears and who gets the taps. A box raised on the test's
// own thread shows at once; one raised from another thread, or before any scene runs, waits for a
// later frame. All tests work on the one shared Director, so it is reset before and after each.
struct TapCounter : engine::Layer {
    static TapCounter* create() {
        return engine::createAutoreleased<TapCounter>([](TapCounter& t) {
            if (!t.init()) return false;
            t.setTouchMode(TouchMode::ONE_BY_ONE);
            t.setTouchEnabled(true);
            return true;
        });
    }
    bool ccTouchBegan(engine::Touch*, engine::Event*) override {
        ++taps;
        return true;
    }
    int taps = 0;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        driver_ = std::make_unique<engine::HeadlessDriver>(480, 320);
        counter_ = TapCounter::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(counter_.get());
        engine::Director::getInstance()->runWithScene(scene);
        // One frame is run so that each test starts with a running scene, which shownBox() needs.
        driver_->runFrame();
    }
    void TearDown() override {
        // The DesktopEvents of a test is a local of its body and is gone by now, so the Director
        // must not keep a listener that points to it.
        engine::Director::getInstance()->setEventsListener(nullptr);
        counter_.reset();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance()->clear();
    }
    // Finds the box by node name among the scene's children and gives nullptr when there is none.
    // The cast is unchecked, so no other child may be named "MessageBox".
    desktop::MessageBoxLayer* shownBox() const {
        engine::Node* n = engine::Director::getInstance()->getRunningScene()->getChildByName("MessageBox");
        return static_cast<desktop::MessageBoxLayer*>(n);
    }
    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::RefPtr<TapCounter> counter_;
};

TEST_F(MessageBoxTest, ABoxShowsInTheGameAndInTheTrace) {
    std::ostringstream out;
    engine::EventTrace trace(out);
    desktop::DesktopEvents events(&trace);
    events.onMessageBox("Assert error", "level.cpp function:load line:12");
    ASSERT_NE(shownBox(), nullptr);
    // The whole line is compared, key order and newline included. Its frame is 0 although SetUp
    // already ran one.
    EXPECT_EQ(
        out.str(),
        "{\"frame\":0,\"type\":\"message_box\",\"title\":\"Assert error\",\"text\":\"level.cpp function:load "
        "line:12\"}\n");
}

TEST_F(MessageBoxTest, TheBoxHoldsTouchesUntilOkIsTapped) {
    desktop::DesktopEvents events(nullptr);
    events.onMessageBox("Tips", "Request has been sent");
    desktop::MessageBoxLayer* box = shownBox();
    ASSERT_NE(box, nullptr);
    driver_->runFrame();
    driver_->tap(engine::Vec2(20, 20));
    driver_->runFrames(2);
    EXPECT_EQ(counter_->taps, 0);
    EXPECT_NE(shownBox(), nullptr);
    // Ask the box for its button position before the tap; once the box is dismissed the pointer
    // must not be used.
    driver_->tap(box->okButtonPosition());
    driver_->runFrames(2);
    EXPECT_EQ(shownBox(), nullptr);
    // The same point as the first tap now counts, which proves that the earlier zero came from the
    // box and not from a missed layer.
    driver_->tap(engine::Vec2(20, 20));
    driver_->runFrames(2);
    EXPECT_EQ(counter_->taps, 1);
}

TEST_F(MessageBoxTest, ABoxFromAnotherThreadShowsAtTheNextFrame) {
    desktop::DesktopEvents events(nullptr);
    // The join ends the call before the next check, so the missing box there is not a matter of
    // timing.
    std::thread([&events] { events.onMessageBox("Tips", "from a callback"); }).join();
    EXPECT_EQ(shownBox(), nullptr);
    driver_->runFrame();
    EXPECT_NE(shownBox(), nullptr);
}

}  // namespace

namespace {

TEST(MessageBoxBeforeTheFirstSceneTest, WaitsForTheFirstScene) {
    engine::Director::getInstance()->reset();
    engine::HeadlessDriver driver(480, 320);
    desktop::DesktopEvents events(nullptr);
    events.onMessageBox("Assert error", "raised while the first scene is built");
    // This frame runs with no scene, and the waiting box has to survive it.
    driver.runFrame();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    driver.runFrames(2);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene()->getChildByName("MessageBox"), nullptr);
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace
