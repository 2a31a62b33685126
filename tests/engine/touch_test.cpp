/*
 * Follows touches from their source to the handler that acts on them. The first tests drive a
 * local TouchDispatcher directly, with recorders that write every call into one shared log, and so
 * fix the order of service, the claiming and the swallowing. The menu tests put real nodes on a
 * scene and send touches through a headless driver, where pressing an item and letting go inside
 * it counts as an activation. The final test feeds in platform events and checks how surface
 * pixels become design points.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "EngineTest.h"
#include "engine/io/Texture2D.h"
#include "engine/runtime/InputDelivery.h"
#include "engine/runtime/TouchDelegate.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using Phase = TouchDispatcher::Phase;

namespace {

// Logs each call under its own name. claims is the answer to ccTouchBegan: true takes the finger,
// so that its later moves and its end come here too; false passes it by.
struct Recorder : TouchDelegate {
    Recorder(std::string n, std::vector<std::string>* l, bool c = true)
        : name(std::move(n)), log(l), claims(c) {}
    bool ccTouchBegan(Touch*, Event*) override {
        log->push_back(name + " began");
        return claims;
    }
    void ccTouchMoved(Touch*, Event*) override { log->push_back(name + " moved"); }
    void ccTouchEnded(Touch*, Event*) override { log->push_back(name + " ended"); }
    void ccTouchesBegan(const std::vector<Touch*>&, Event*) override {
        log->push_back(name + " touches began");
    }
    void ccTouchesEnded(const std::vector<Touch*>&, Event*) override {
        log->push_back(name + " touches ended");
    }
    std::string name;
    // Borrowed and shared by several recorders, so that one list shows the order across all of
    // them. The vector must outlive them.
    std::vector<std::string>* log;
    bool claims;
};

class TouchTest : public EngineTest {};

TEST_F(TouchTest, TargetedBeforeStandardLowerPriorityFirstNewestFirstAmongEquals) {
    TouchDispatcher dispatcher;
    std::vector<std::string> log;
    // The targeted recorders decline the touch. If one claimed it while swallowing, the handlers
    // after it would hear nothing and the order could not be seen.
    Recorder standard("standard", &log), low("low", &log, false), older("older", &log, false),
        newer("newer", &log, false), high("high", &log, false);
    // Even -500 does not move a standard delegate ahead of the targeted ones; priority counts only
    // within its own kind.
    dispatcher.addStandardDelegate(&standard, -500);
    dispatcher.addTargetedDelegate(&high, 10, true);
    dispatcher.addTargetedDelegate(&older, 0, true);
    dispatcher.addTargetedDelegate(&low, -128, true);
    dispatcher.addTargetedDelegate(&newer, 0, true);
    dispatcher.handleTouch(Phase::BEGAN, 0, Vec2(1, 1));
    EXPECT_THAT(log, ::testing::ElementsAre("low began", "newer began", "older began", "high began",
                                            "standard touches began"));
}

TEST_F(TouchTest, ASwallowingClaimKeepsTheTouchFromEveryLaterHandler) {
    TouchDispatcher dispatcher;
    std::vector<std::string> log;
    Recorder first("first", &log), passer("passer", &log, false), later("later", &log),
        standard("standard", &log);
    dispatcher.addTargetedDelegate(&later, 5, true);
    dispatcher.addTargetedDelegate(&first, -10, true);
    // Served before first, but it declines, so its swallow flag has no effect and the touch goes
    // on.
    dispatcher.addTargetedDelegate(&passer, -20, true);
    dispatcher.addStandardDelegate(&standard, 0);
    dispatcher.handleTouch(Phase::BEGAN, 0, Vec2(1, 1));
    dispatcher.handleTouch(Phase::MOVED, 0, Vec2(2, 2));
    dispatcher.handleTouch(Phase::ENDED, 0, Vec2(3, 3));
    // passer hears the beginning only, as it did not claim. first claimed and swallowed, so the
    // move and the end go to it alone, and neither later nor standard hears any phase.
    EXPECT_THAT(log, ::testing::ElementsAre("passer began", "first began", "first moved", "first ended"));
}

TEST_F(TouchTest, ANonSwallowingClaimLetsTheTouchGoOn) {
    TouchDispatcher dispatcher;
    std::vector<std::string> log;
    Recorder watcher("watcher", &log), standard("standard", &log);
    // With swallowing off, a claim gives watcher the rest of the touch but does not keep it from
    // the standard delegate, which hears both phases after it.
    dispatcher.addTargetedDelegate(&watcher, -128, false);
    dispatcher.addStandardDelegate(&standard, 0);
    dispatcher.handleTouch(Phase::BEGAN, 0, Vec2(1, 1));
    dispatcher.handleTouch(Phase::ENDED, 0, Vec2(1, 1));
    EXPECT_THAT(log, ::testing::ElementsAre("watcher began", "standard touches began", "watcher ended",
                                            "standard touches ended"));
}

TEST_F(TouchTest, HandlersMayRemoveThemselvesWhileServed) {
    TouchDispatcher dispatcher;
    std::vector<std::string> log;
    // Unregisters itself from inside the call being served, while the dispatcher is still going
    // through its handlers. next, which comes right after it, must not be skipped.
    struct SelfRemover : Recorder {
        using Recorder::Recorder;
        // Set after construction, because the inherited constructor has no parameter for it; it
        // must be set before the first touch arrives.
        TouchDispatcher* d = nullptr;
        bool ccTouchBegan(Touch* t, Event* e) override {
            d->removeDelegate(this);
            return Recorder::ccTouchBegan(t, e);
        }
    } remover("remover", &log, false);
    remover.d = &dispatcher;
    Recorder next("next", &log);
    dispatcher.addTargetedDelegate(&next, 0, true);
    dispatcher.addTargetedDelegate(&remover, -1, true);
    dispatcher.handleTouch(Phase::BEGAN, 0, Vec2());
    dispatcher.handleTouch(Phase::ENDED, 0, Vec2());
    // A new finger shows that the removal lasted: only next hears it.
    dispatcher.handleTouch(Phase::BEGAN, 1, Vec2());
    EXPECT_THAT(log, ::testing::ElementsAre("remover began", "next began", "next ended", "next began"));
    EXPECT_EQ(dispatcher.delegateCount(), 1u);
}

// Finger 3 never began, so there is no claim to follow and even a willing handler is left alone.
TEST_F(TouchTest, MovesAndEndsOfFingersThatAreNotDownAreIgnored) {
    TouchDispatcher dispatcher;
    std::vector<std::string> log;
    Recorder r("r", &log);
    dispatcher.addTargetedDelegate(&r, 0, true);
    dispatcher.handleTouch(Phase::MOVED, 3, Vec2());
    dispatcher.handleTouch(Phase::ENDED, 3, Vec2());
    EXPECT_TRUE(log.empty());
}

// Gives each test a running scene to put menus on, and a driver that queues touches and runs
// frames.
class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        driver_.runFrame();
    }
    void TearDown() override {
        // Members live on until the fixture is destroyed, which is after TearDown. Dropping the
        // scene here keeps it from outliving the base class's teardown.
        scene_ = nullptr;
        EngineTest::TearDown();
    }
    // A sprite of 40 by 20 pixels, four bytes each, all set to shade; different shades only keep
    // the images of an item apart.
    Sprite* box(std::uint8_t shade) {
        Texture2D* t = Texture2D::createWithPixels(40, 20, std::vector<std::uint8_t>(40 * 20 * 4, shade));
        return Sprite::createWithTexture(t);
    }
    HeadlessDriver driver_;
    RefPtr<Scene> scene_;
};

TEST_F(MenuTest, ItemActivatesOnReleaseInsideAndShowsSelectedImageWhilePressed) {
    int activations = 0;
    MenuItemSprite* item = MenuItemSprite::create(box(1), box(2), box(3), [&](Ref*) { ++activations; });
    // The null pointer ends the list of items.
    Menu* menu = Menu::create(item, nullptr);
    // With the menu at the origin, the positions of its items are also scene coordinates, so the
    // taps below can use them directly.
    menu->setPosition(Vec2::ZERO);
    item->setPosition(100, 100);  // covers (80..120, 90..110)
    scene_->addChild(menu);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));

    driver_.touchDown(Vec2(110, 105));
    driver_.runFrame();
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Dragging off the item deselects it although the finger is still down, so letting go out
    // there activates nothing.
    driver_.touchMove(Vec2(300, 300));
    driver_.runFrame();
    EXPECT_FALSE(item->isSelected());
    driver_.touchUp(Vec2(300, 300));
    driver_.runFrame();
    EXPECT_EQ(activations, 0);  // released outside

    // Near the lower left corner but inside: 85 lies in 80..120 and 95 in 90..110.
    driver_.tap(Vec2(85, 95));
    driver_.runFrames(2);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    // The same point that activated the item before; being disabled is the only difference.
    driver_.tap(Vec2(85, 95));
    driver_.runFrames(2);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, MenuSwallowsOverALayerOfTheSamePriorityRegisteredEarlier) {
    // Claims every touch it is offered, so a count of zero proves that the menu took the touch
    // first.
    struct Catcher : Layer {
        int began = 0;
        bool ccTouchBegan(Touch*, Event*) override {
            ++began;
            return true;
        }
    };
    RefPtr<Catcher> layer = RefPtr<Catcher>::adopt(new Catcher());
    layer->init();
    layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    // Equal to the menu's priority, which leaves the order of registration to decide who is served
    // first.
    layer->setTouchPriority(-128);
    layer->setTouchEnabled(true);
    int activations = 0;
    MenuItemSprite* item = MenuItemSprite::create(box(1), nullptr, [&](Ref*) { ++activations; });
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    item->setPosition(50, 50);
    // The layer registers on entering, before its child menu does: the menu is served first.
    layer->addChild(menu);
    scene_->addChild(layer.get());

    driver_.tap(Vec2(50, 50));
    driver_.runFrames(2);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(layer->began, 0);
    driver_.tap(Vec2(200, 200));  // no item there: the menu lets it through
    driver_.runFrames(2);
    EXPECT_EQ(layer->began, 1);

    // Off stage, neither hears anything.
    layer->removeFromParentAndCleanup(false);
    driver_.tap(Vec2(50, 50));
    driver_.runFrames(2);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(layer->began, 1);
    // Leaving the stage unregistered both the layer and the menu, though the local RefPtr still
    // keeps them alive.
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->delegateCount(), 0u);
}

TEST_F(MenuTest, ACoveredSceneHearsNoTouchesUntilItIsUncovered) {
    int activations = 0;
    MenuItemSprite* item = MenuItemSprite::create(box(1), nullptr, [&](Ref*) { ++activations; });
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    item->setPosition(50, 50);
    scene_->addChild(menu);
    // The covered scene and its menu still exist, and the item lies right under the tap; only the
    // empty scene on top keeps the touch away.
    Director::getInstance()->pushScene(Scene::create());
    driver_.tap(Vec2(50, 50));
    driver_.runFrames(2);
    EXPECT_EQ(activations, 0);
    Director::getInstance()->popScene();
    driver_.tap(Vec2(50, 50));
    driver_.runFrames(2);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, InvisibleMenusTakeNoTouches) {
    int activations = 0;
    MenuItemSprite* item = MenuItemSprite::create(box(1), nullptr, [&](Ref*) { ++activations; });
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    item->setPosition(50, 50);
    Node* holder = Node::create();
    holder->addChild(menu);
    scene_->addChild(holder);
    // The menu itself stays visible. A hidden ancestor is enough to keep touches from it.
    holder->setVisible(false);
    driver_.tap(Vec2(50, 50));
    driver_.runFrames(2);
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, WindowPointsAreScaledToDesignPoints) {
    HeadlessDriver big(960, 640);
    int activations = 0;
    MenuItemSprite* item = MenuItemSprite::create(box(1), nullptr, [&](Ref*) { ++activations; });
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    item->setPosition(50, 50);
    scene_->addChild(menu);
    // The window is twice the design size, so (100, 100) becomes (50, 50), the centre of the item.
    // Taken unscaled it would miss, as the item covers only (30..70, 40..60).
    big.touchDownAtWindow(Vec2(100, 100));
    big.runFrame();
    big.touchUpAtWindow(Vec2(100, 100));
    big.runFrame();
    EXPECT_EQ(activations, 1);
}

// Where a targeted handler hears each finger, as InputDelivery hands the platform's touches on.
struct WhereRecorder : TouchDelegate {
    // Claims every finger, since otherwise its moves, end or cancellation would not be delivered
    // here.
    bool ccTouchBegan(Touch* t, Event*) override {
        note("began", t);
        return true;
    }
    void ccTouchMoved(Touch* t, Event*) override { note("moved", t); }
    void ccTouchEnded(Touch* t, Event*) override { note("ended", t); }
    void ccTouchCancelled(Touch* t, Event*) override { note("cancelled", t); }
    // Writes phase, finger and position as in "began 3 50,300". Coordinates are cut to whole
    // numbers, so the test uses points that convert without a fraction.
    void note(const char* what, Touch* t) {
        log.push_back(std::string(what) + " " + std::to_string(t->getID()) + " " +
                      std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                      std::to_string(static_cast<int>(t->getLocation().y)));
    }
    std::vector<std::string> log;
};

TEST_F(TouchTest, PlatformTouchesArriveInDesignPointsFromTheLowerLeft) {
    using Kind = InputEvent::Kind;
    HeadlessDriver driver(480, 320);
    WhereRecorder recorder;
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, true);
    // A 960 x 640 surface: two pixels a point; pixels count from the top.
    EXPECT_TRUE(InputDelivery::deliver(InputEvent::resized(960, 640)));
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(480, 320));
    // x is 100 / 2 = 50 and y is (640 - 40) / 2 = 300, because design points count from the
    // bottom.
    InputDelivery::deliver(InputEvent::touch(Kind::TOUCH_BEGAN, 3, 100, 40));
    InputDelivery::deliver(InputEvent::touch(Kind::TOUCH_MOVED, 3, 200, std::nanf("")));  // unusable
    // The bottom edge of the surface becomes y = 0. The event before it leaves no line in the log
    // and does not end the touch: finger 3 goes on from here.
    InputDelivery::deliver(InputEvent::touch(Kind::TOUCH_MOVED, 3, 200, 640));
    InputDelivery::deliver(InputEvent::touch(Kind::TOUCH_BEGAN, 4, 0, 0));
    InputDelivery::deliver(InputEvent::touch(Kind::TOUCH_ENDED, 3, 300, 320));
    InputDelivery::deliver(InputEvent::touch(Kind::TOUCH_CANCELLED, 4, 2, 2));
    driver.runFrame();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"began 3 50,300", "moved 3 100,0", "began 4 0,320",
                                                      "ended 3 150,160", "cancelled 4 1,319"}));
    // A wider surface widens the design area; showing and hiding are the shell's business.
    InputDelivery::deliver(InputEvent::resized(1280, 640));
    // The height stays at 320, which keeps the scale at 640 / 320 = 2, and the width follows as
    // 1280 / 2 = 640.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(640, 320));
    // false tells the caller that the event was not taken here.
    EXPECT_FALSE(InputDelivery::deliver(InputEvent::of(Kind::HIDDEN)));
    EXPECT_FALSE(InputDelivery::deliver(InputEvent::of(Kind::QUIT)));
    // The recorder is a local, while the director's dispatcher lives on and would keep a pointer
    // to it.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(&recorder);
}

}  // namespace
