/*
 * Drives the director through whole frames and checks what it does with scenes and with the work
 * around them. Scene changes are requested between frames and examined after the next one, since
 * that is when they take effect. The tests also follow the order within a frame, the draining of
 * autoreleased objects, and the routing of the back key and of drawing. Small local classes record
 * the calls that the director makes.
 */
#include <gmock/gmock.h>

#include <thread>

#include "EngineTest.h"
#include "engine/actions/MoveBy.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineEvents.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

using namespace engine;

namespace {

class DirectorTest : public EngineTest {
protected:
    Director* director() { return Director::getInstance(); }
};

TEST_F(DirectorTest, DesignAreaIs320HighAndFollowsTheAspectRatio) {
    // The height is fixed at 320 and the width is 320 times w / h: 800 x 600 gives 426.67 and 1280
    // x 720 gives 568.89.
    struct Case {
        int w, h;
        float designWidth;
    } cases[] = {
        {480, 320, 480}, {960, 640, 480}, {1136, 640, 568}, {800, 600, 426.6667f}, {1280, 720, 568.8889f}};
    for (const Case& c : cases) {
        director()->setWindowSize(c.w, c.h);
        EXPECT_NEAR(director()->getWinSize().width, c.designWidth, 1e-3) << c.w << "x" << c.h;
        EXPECT_EQ(director()->getWinSize().height, 320);
        EXPECT_EQ(director()->getWindowSize(), Size(c.w, c.h));
    }
    director()->setWindowSize(960, 640);
    // At 960 x 640 one design unit is two window pixels, so the middle of the window lands in the
    // middle of the design area.
    EXPECT_EQ(director()->windowToDesign(Vec2(480, 320)), Vec2(240, 160));
}

TEST_F(DirectorTest, PushKeepsTheCoveredSceneAliveAndPopBringsItBack) {
    HeadlessDriver driver;
    RefPtr<Scene> lobby = Scene::create();
    Node* child = Node::create();
    lobby->addChild(child);
    // Ten seconds for 600 units is one unit a frame, which makes any frame that runs while the
    // scene is covered visible in the position.
    child->runAction(MoveBy::create(10, Vec2(600, 0)));
    director()->runWithScene(lobby.get());
    driver.runFrames(60);
    float before = child->getPositionX();

    // This is counted before the level exists, so the same number after the pop shows that the
    // whole level was freed.
    long refsWithLobby = Ref::liveCount();
    {
        Scene* level = Scene::create();
        level->addChild(Node::create());
        director()->pushScene(level);
    }
    driver.runFrames(120);
    EXPECT_FALSE(lobby->isRunning());
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getPositionX(), before);  // paused, not stopped
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
    EXPECT_EQ(director()->getSceneCount(), 2u);

    director()->popScene();
    driver.runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), lobby.get());
    EXPECT_TRUE(child->isRunning());
    // The move goes on from where it was paused. It gains the one frame run here and does not
    // catch up on the 120 it missed.
    EXPECT_GT(child->getPositionX(), before);
    EXPECT_EQ(Ref::liveCount(), refsWithLobby);  // the popped level and its child are gone
}

TEST_F(DirectorTest, ReplaceEndsTheOldSceneAndNamesTheNewOne) {
    struct Events : EngineEvents {
        std::vector<std::string> scenes;
        void onSceneChanged(const std::string& name) override { scenes.push_back(name); }
    } events;
    director()->setEventsListener(&events);
    HeadlessDriver driver;
    RefPtr<Scene> first = Scene::create();
    first->setName("loading");
    Node* ticking = Node::create();
    first->addChild(ticking);
    ticking->runAction(MoveBy::create(5, Vec2(1, 1)));
    director()->runWithScene(first.get());
    driver.runFrame();
    Scene* second = Scene::create();
    Layer* named = Layer::create();
    // The second scene has no name of its own, so the listener is told the name of its layer. The
    // first scene is reported under its own name.
    named->setName("lobby");
    second->addChild(named);
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first.get());  // takes effect next frame
    driver.runFrame();
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // The reference to the first scene keeps it and its child alive after the change, so the child
    // can still be asked here.
    EXPECT_EQ(ticking->numberOfRunningActions(), 0u);  // cleaned up
    EXPECT_THAT(events.scenes, ::testing::ElementsAre("loading", "lobby"));
}

TEST_F(DirectorTest, AutoreleasedObjectsAreDrainedEveryFrameWithoutLeaks) {
    HeadlessDriver driver;
    RefPtr<Scene> scene = Scene::create();
    director()->runWithScene(scene.get());
    driver.runFrame();
    long base = Ref::liveCount();
    // Nobody keeps these nodes, so only the pool holds them until the next frame ends. The kept
    // node is the 101st.
    for (int i = 0; i < 100; ++i) Node::create();
    Node* kept = Node::create();
    scene->addChild(kept);
    EXPECT_EQ(Ref::liveCount(), base + 101);
    driver.runFrame();
    EXPECT_EQ(Ref::liveCount(), base + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    // The scene holds the only reference left, so the node is freed at once, without waiting for a
    // drain.
    kept->removeFromParent();
    EXPECT_EQ(Ref::liveCount(), base);
}

TEST_F(DirectorTest, WorkFromOtherThreadsRunsAtTheStartOfTheNextFrame) {
    HeadlessDriver driver;
    std::vector<std::string> order;
    struct Updater : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Updater> updater = RefPtr<Updater>::adopt(new Updater());
    updater->order = &order;
    scene->addChild(updater.get());
    updater->scheduleUpdate();
    director()->runWithScene(scene.get());
    driver.runFrame();
    // The first frame has already logged an update, which must not count below.
    order.clear();

    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // The threads only queue the work. It runs in the frame on the main thread, so the
            // list needs no lock.
            for (int k = 0; k < 25; ++k) director()->runOnMainThread([&] { order.push_back("work"); });
        });
    for (auto& t : threads) t.join();
    driver.runFrame();
    // 4 threads x 25 calls give 100 entries, and one update makes 101. With the update last, all
    // queued work must have run before it.
    ASSERT_EQ(order.size(), 101u);
    EXPECT_EQ(order.back(), "update");
    EXPECT_EQ(std::count(order.begin(), order.end(), "work"), 100);
}

TEST_F(DirectorTest, TransitionsHandOverToTheirSceneWhenTheirTimeIsUp) {
    HeadlessDriver driver;
    RefPtr<Scene> first = Scene::create();
    director()->runWithScene(first.get());
    driver.runFrame();
    RefPtr<Scene> next = Scene::create();
    // The transition is a scene in its own right and takes the stage in place of the next one,
    // which does not run until the handover.
    director()->replaceScene(TransitionScene::create(0.5f, next.get()));
    driver.runFrame();
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(director()->getRunningScene()->isTransition());
    EXPECT_FALSE(next->isRunning());
    // On stage for exactly half a second: 30 frames counting the one it entered in; the incoming
    // scene takes over at the start of the frame after.
    driver.runFrames(29);
    EXPECT_TRUE(director()->getRunningScene()->isTransition());
    driver.runFrame();
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // Without a scene to lead to, no transition is made.
    EXPECT_EQ(TransitionScene::create(1, nullptr), nullptr);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    HeadlessDriver driver;
    director()->stopAnimation();
    // The driver asks for five frames, but none is run or counted while the animation is stopped,
    // and the count later starts from zero.
    driver.runFrames(5);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startAnimation();
    driver.runFrames(5);
    EXPECT_EQ(director()->getTotalFrames(), 5u);
}

TEST_F(DirectorTest, BackKeyReachesKeypadLayersOnStageOnly) {
    HeadlessDriver driver;
    struct BackLayer : Layer {
        int backs = 0;
        void keyBackClicked() override { ++backs; }
    };
    RefPtr<BackLayer> onStage = RefPtr<BackLayer>::adopt(new BackLayer());
    onStage->init();
    onStage->setKeypadEnabled(true);
    // This layer is set up exactly like the other and differs only in not being added to the
    // scene.
    RefPtr<BackLayer> offStage = RefPtr<BackLayer>::adopt(new BackLayer());
    offStage->init();
    offStage->setKeypadEnabled(true);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(onStage.get());
    director()->runWithScene(scene.get());
    // The key is planned for the third frame, so the four frames below include it.
    driver.backKeyAt(3);
    driver.runFrames(4);
    EXPECT_EQ(onStage->backs, 1);
    EXPECT_EQ(offStage->backs, 0);
}

TEST_F(DirectorTest, DrawsTheRunningSceneThroughTheRenderer) {
    // Only the start of a frame is recorded; the other methods are empty because the interface
    // requires them.
    struct Counting : Renderer {
        int frames = 0;
        float width = 0;
        void beginFrame(float w, float, DrawColor) override {
            ++frames;
            width = w;
        }
        void drawTriangles(const Texture2D*, const DrawVertex*, std::size_t, BlendFunc) override {}
        void pushClip(const ClipRect&) override {}
        void popClip() override {}
        void endFrame() override {}
    } renderer;
    HeadlessDriver driver(1136, 640);
    // This frame runs before the renderer is set, so the count below is 2 and not 3.
    driver.runFrame();
    director()->setRenderer(&renderer);
    driver.runFrames(2);
    EXPECT_EQ(renderer.frames, 2);
    // The renderer is given the design width, 1136 x 320 / 640 = 568, and not the window's pixels.
    EXPECT_NEAR(renderer.width, 568, 1e-3);
}

}  // namespace
