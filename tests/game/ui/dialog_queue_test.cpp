// The dialog queue: what is shown when, and how closing counts down.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/backend/EventTrace.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "ui/SHDialogBase.h"
#include "ui/SHDialogQueue.h"
#include "ui/SHPopLayer.h"

namespace {

// Runs the shared dialog queue against a real scene and steps time by frames. The queue is a
// singleton that outlives each test, so it is emptied on both sides: reset before the scene
// starts, and cleared in TearDown before the director is reset.
class DialogQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        queue()->resetForTests();
        driver_ = std::make_unique<engine::HeadlessDriver>();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        driver_->runFrame();
    }
    void TearDown() override {
        queue()->clearQueue();
        engine::Director::getInstance()->reset();
    }
    static SHUI::SHDialogQueue* queue() { return SHUI::SHDialogQueue::shareQueue(); }
    // A node can have a parent and still not be running, so both are needed to call a dialog
    // shown.
    static bool onScreen(SHUI::SHDialogBase* dialog) { return dialog->getParent() && dialog->isRunning(); }
    static engine::RefPtr<SHUI::SHDialogBase> makeDialog() { return SHUI::SHDialogBase::create(); }

    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(DialogQueueTest, InsertAtZeroShowsAboveAShownDialogAndBothCloseBackToZero) {
    auto first = makeDialog();
    auto second = makeDialog();
    // Index 0 shows a dialog without waiting, even over one that is already up, whereas addDialog
    // waits its turn.
    queue()->insertDialog(first.get(), 0);
    queue()->insertDialog(second.get(), 0);
    driver_->runFrame();
    EXPECT_TRUE(onScreen(first.get()));
    EXPECT_TRUE(onScreen(second.get()));
    EXPECT_EQ(queue()->getShownCount(), 2);
    // The second dimming layer was added later at the same z-order, so it draws above.
    EXPECT_GT(second->getColorLayer()->getOrderOfArrival(), first->getColorLayer()->getOrderOfArrival());
    second->close();
    first->close();
    EXPECT_EQ(queue()->getShownCount(), 0);
    // No frame has run since the closes, so removal from the scene happens within close().
    EXPECT_FALSE(first->getParent());
}

TEST_F(DialogQueueTest, AddWaitsUntilTheShownDialogCloses) {
    auto shown = makeDialog();
    auto waiting = makeDialog();
    queue()->insertDialog(shown.get(), 0);
    queue()->addDialog(waiting.get());
    driver_->runFrame();
    EXPECT_FALSE(waiting->getParent());
    EXPECT_EQ(queue()->getPendingCount(), 1u);
    shown->close();
    driver_->runFrame();
    EXPECT_TRUE(onScreen(waiting.get()));
    EXPECT_EQ(queue()->getShownCount(), 1);
}

TEST_F(DialogQueueTest, InsertPastTheEndAppends) {
    auto shown = makeDialog();
    queue()->insertDialog(shown.get(), 0);
    auto a = makeDialog();
    auto b = makeDialog();
    auto late = makeDialog();
    queue()->addDialog(a.get());
    queue()->addDialog(b.get());
    // Only two dialogs wait, so index 5 lies past the end and late becomes the third instead of
    // being refused.
    queue()->insertDialog(late.get(), 5);
    ASSERT_EQ(queue()->getPendingCount(), 3u);
    // No frame runs between the closes, so late has to be attached by the closes themselves, after
    // a and b have had their turn.
    shown->close();
    a->close();
    b->close();
    EXPECT_TRUE(late->getParent());
}

TEST_F(DialogQueueTest, NullDialogsAreIgnored) {
    queue()->addDialog(nullptr);
    queue()->insertDialog(nullptr, 0);
    queue()->removeDialog(nullptr);
    EXPECT_EQ(queue()->getPendingCount(), 0u);
    EXPECT_EQ(queue()->getShownCount(), 0);
}

TEST_F(DialogQueueTest, ATransitionDefersTheDialogToALaterFrame) {
    engine::Scene* next = engine::Scene::create();
    // Half a second is 30 frames at 60 per second. The few frames run first are well inside it, so
    // the dialog stays off screen and uncounted; the 40 after that go past its end.
    engine::TransitionScene* transition = engine::TransitionScene::create(0.5f, next);
    engine::Director::getInstance()->replaceScene(transition);
    driver_->runFrame();
    auto dialog = makeDialog();
    queue()->insertDialog(dialog.get(), 0);
    driver_->runFrames(3);
    EXPECT_FALSE(dialog->getParent());
    EXPECT_EQ(queue()->getShownCount(), 0);
    // Once the transition has handed over, the dialog shows on the new scene.
    driver_->runFrames(40);
    ASSERT_TRUE(dialog->getParent());
    // The dialog hangs below another node, so its scene is two steps up.
    EXPECT_EQ(dialog->getParent()->getParent(), next);
}

TEST_F(DialogQueueTest, ClosingTwicePostsTheExitNotificationOnce) {
    int exits = 0;
    // The callback writes to a local by reference, so the observer must be removed before the test
    // returns. The check ahead of the removal is an EXPECT, which lets the removal run even when
    // the check fails.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&](engine::Ref*) { ++exits; }, SHUI::SHDialogQueue::EXIT_NOTIFICATION);
    auto dialog = makeDialog();
    queue()->insertDialog(dialog.get(), 0);
    dialog->close();
    dialog->close();
    EXPECT_EQ(exits, 1);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(DialogQueueTest, EntryBounceGoesFivePercentUpAndBackInThreeTenths) {
    auto dialog = makeDialog();
    dialog->setScale(0.8f);
    queue()->insertDialog(dialog.get(), 0);
    // Nine frames are 0.15 seconds, half of the bounce. The peak adds 0.05 to the current scale;
    // five percent of 0.8 would give 0.84, outside the tolerance.
    driver_->runFrames(9);
    EXPECT_NEAR(dialog->getScale(), 0.85f, 1e-4);
    driver_->runFrames(9);
    EXPECT_NEAR(dialog->getScale(), 0.8f, 1e-4);
}

TEST_F(DialogQueueTest, OpeningAndClosingShowInTheEventTraceByClassName) {
    std::ostringstream out;
    engine::EventTrace trace(out);
    engine::EventTrace::install(&trace);
    auto dialog = makeDialog();
    queue()->insertDialog(dialog.get(), 0);
    dialog->close();
    // The trace and its stream live on the stack, and TearDown still clears the queue afterwards,
    // so the trace is uninstalled while it exists.
    engine::EventTrace::install(nullptr);
    std::string lines = out.str();
    EXPECT_NE(lines.find("\"type\":\"dialog_open\",\"name\":\"SHDialogBase\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"type\":\"dialog_close\",\"name\":\"SHDialogBase\""), std::string::npos) << lines;
}

// A touch on a visible pop layer never reaches the layer below; a hidden one lets it through.
class Recorder : public engine::Layer {
public:
    static Recorder* create() {
        return engine::createAutoreleased<Recorder>([](Recorder& r) {
            if (!r.init()) return false;
            r.setTouchMode(TouchMode::ONE_BY_ONE);
            r.setTouchEnabled(true);
            return true;
        });
    }
    bool ccTouchBegan(engine::Touch*, engine::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(DialogQueueTest, HiddenPopLayerLetsTouchesThrough) {
    Recorder* below = Recorder::create();
    scene_->addChild(below);
    engine::Node* holder = engine::Node::create();
    scene_->addChild(holder, 5);
    SHUI::SHPopLayer* pop = SHUI::SHPopLayer::create();
    // Without this the first tap would remove the layer, and the second could not show what hiding
    // does.
    pop->setIsSelfDismiss(false);
    holder->addChild(pop);
    driver_->runFrame();

    driver_->tap(engine::Vec2(100, 100));
    driver_->runFrames(2);
    EXPECT_EQ(below->began, 0);

    // Hides the holder, not the layer itself: the layer's own flag is unchanged, so the visibility
    // of its parents has to count.
    holder->setVisible(false);
    driver_->tap(engine::Vec2(100, 100));
    driver_->runFrames(2);
    EXPECT_EQ(below->began, 1);
}

TEST_F(DialogQueueTest, SelfDismissingPopLayerGoesOnFirstTouch) {
    SHUI::SHPopLayer* pop = SHUI::SHPopLayer::create();
    scene_->addChild(pop, 10);
    driver_->runFrame();
    driver_->tap(engine::Vec2(10, 10));
    driver_->runFrames(2);
    // The pop layer was the scene's only child, so zero means it removed itself.
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
