/*
 * Runs actions on nodes frame by frame without a window and compares the nodes with exact values
 * at exact frames. The fixture puts a scene on stage and adds one plain node to it; the tests give
 * actions to that node or to their own, step the driver and read the node back. Frame counts
 * follow from 60 frames a second, so a duration of 0.5 s stands for 30 frames. The cases go from
 * single actions to sequences, repeats and eases, and end with node lifetime and sprite animation.
 */
#include <gmock/gmock.h>

#include <vector>

#include "EngineTest.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/io/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class ActionsTest : public EngineTest {
protected:
    // The base setup comes first because it resets the engine, which would undo a scene started
    // before it. The node joins a scene that is already on stage, so its actions run from the next
    // frame.
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        driver_.runFrame();  // the scene is on stage from here on
        node_ = Node::create();
        scene_->addChild(node_.get());
    }
    // The fixture gives up its own references before the base class resets the engine.
    void TearDown() override {
        node_ = nullptr;
        scene_ = nullptr;
        EngineTest::TearDown();
    }

    // Runs frames until the node has no action left; returns how many it took (capped).
    int framesUntilIdle(Node* node, int cap = 1000) {
        int frames = 0;
        // The cap ends the loop for an action that never finishes, and the cap itself is then
        // returned. The longest duration tested needs 600 frames, well below the default of 1000.
        while (node->numberOfRunningActions() > 0 && frames < cap) {
            driver_.runFrame();
            ++frames;
        }
        return frames;
    }

    HeadlessDriver driver_;
    RefPtr<Scene> scene_;
    RefPtr<Node> node_;
};

TEST_F(ActionsTest, MoveToEndsExactlyOnItsSeventySecondFrame) {
    node_->setPosition(10, 20);
    node_->runAction(MoveTo::create(1.2f, Vec2(130, 260)));
    // 1.2 s at 60 frames a second is 72 frames, so after 71 the move must still be short of its
    // target.
    driver_.runFrames(71);
    EXPECT_NE(node_->getPosition(), Vec2(130, 260));
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    driver_.runFrame();
    EXPECT_EQ(node_->getPosition(), Vec2(130, 260));
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, DurationsMapToWholeFrames) {
    // duration in seconds -> frames at 60 per second; float steps must never add a frame.
    struct Case {
        // Many of these values have no exact float form: 0.1f is a little more than 0.1, and a
        // plain comparison with summed steps could ask for a seventh frame. A duration of zero
        // still takes one frame, since an action only ends when a frame steps it.
        float seconds;
        int frames;
    } cases[] = {{0.1f, 6},  {0.25f, 15}, {0.3f, 18},   {1.0f, 60},
                 {1.2f, 72}, {2.5f, 150}, {10.0f, 600}, {0.0f, 1}};
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        scene_->addChild(n.get());
        n->runAction(MoveBy::create(c.seconds, Vec2(1, 0)));
        EXPECT_EQ(framesUntilIdle(n.get()), c.frames) << c.seconds << " s";
        // Each case gets a fresh node and takes it away again, so no case can affect the next.
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, IntervalActionsReachTheirExactEndState) {
    node_->setPosition(5, 5);
    node_->setScale(2);
    node_->setRotation(350);
    node_->setOpacity(200);
    node_->setColor(Color3B(10, 20, 30));
    // The five actions run side by side, each on a property of its own. The longest decides when
    // the node is idle: 0.9 s, or 54 frames.
    node_->runAction(MoveBy::create(0.7f, Vec2(3.3f, -1.1f)));
    node_->runAction(ScaleTo::create(0.4f, 0.5f, 3));
    node_->runAction(RotateTo::create(0.5f, 10));  // the short way: +20 degrees
    node_->runAction(TintTo::create(0.9f, 200, 100, 0));
    node_->runAction(FadeTo::create(0.3f, 17));
    driver_.runFrames(15);
    // Half of the 30 frames have passed, so the node stands at 350 + 10 = 360. The angle runs on
    // past 360 and is not wrapped to 0.
    EXPECT_NEAR(node_->getRotation(), 350 + 20 * 15 / 30.0f, 0.01f);
    framesUntilIdle(node_.get());
    EXPECT_FLOAT_EQ(node_->getPositionX(), 5 + 3.3f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 5 - 1.1f);
    EXPECT_EQ(node_->getScaleX(), 0.5f);
    EXPECT_EQ(node_->getScaleY(), 3.0f);
    // The raw angle ends at 370, which is why it is reduced before it is compared with 10.
    EXPECT_NEAR(std::fmod(node_->getRotation(), 360.0f), 10, 1e-3);
    EXPECT_EQ(node_->getColor(), Color3B(200, 100, 0));
    EXPECT_EQ(node_->getOpacity(), 17);

    // The relative steps start from the end state above: the scales 0.5 and 3 times 4 give 2 and
    // 12, and 370 - 30 gives 340. FadeIn ends at full opacity, not at the 17 the node had before.
    node_->runAction(Sequence::create(ScaleBy::create(0.1f, 4), RotateBy::create(0.1f, -30),
                                      FadeOut::create(0.1f), FadeIn::create(0.2f), nullptr));
    framesUntilIdle(node_.get());
    EXPECT_EQ(node_->getScaleX(), 2.0f);
    EXPECT_EQ(node_->getScaleY(), 12.0f);
    EXPECT_NEAR(node_->getRotation(), 370 - 30, 1e-3);
    EXPECT_EQ(node_->getOpacity(), 255);
}

TEST_F(ActionsTest, SequenceRunsStepsInOrderAtTheirFrames) {
    std::vector<std::pair<int, std::string>> log;
    auto mark = [&](const std::string& what) {
        // The text is captured by value because the callback runs long after this helper has
        // returned. The log is captured by reference and outlives the action.
        return CallFunc::create([&log, what] {
            log.emplace_back(static_cast<int>(Director::getInstance()->getTotalFrames()), what);
        });
    };
    std::uint64_t start = driver_.frame();
    // Instant steps take no frame of their own; they run in the frame in which the step before
    // them ends. The move fills frames 1 to 30, so "b" is logged in frame 30. The delay fills the
    // next 15, so Place, "c" and Hide all happen in frame 45.
    node_->runAction(Sequence::create(mark("a"), MoveTo::create(0.5f, Vec2(50, 0)), mark("b"),
                                      DelayTime::create(0.25f), Place::create(Vec2(1, 1)), mark("c"),
                                      Hide::create(), nullptr));
    int frames = framesUntilIdle(node_.get());
    EXPECT_EQ(frames, 45);  // 0.5 s + 0.25 s
    int s = static_cast<int>(start);
    EXPECT_THAT(log, ::testing::ElementsAre(std::make_pair(s + 1, "a"), std::make_pair(s + 30, "b"),
                                            std::make_pair(s + 45, "c")));
    EXPECT_EQ(node_->getPosition(), Vec2(1, 1));
    EXPECT_FALSE(node_->isVisible());
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestPart) {
    node_->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(100, 0)), ScaleTo::create(1.0f, 3), nullptr));
    // The move is over after 30 frames while the scaling, 60 frames long, is half done. The spawn
    // therefore needs exactly 30 more.
    driver_.runFrames(30);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 0));
    EXPECT_LT(node_->getScale(), 3.0f);
    EXPECT_EQ(framesUntilIdle(node_.get()), 30);
    EXPECT_EQ(node_->getScale(), 3.0f);
}

TEST_F(ActionsTest, RepeatRunsItsRoundsBackToBack) {
    int calls = 0;
    // A round lasts 6 frames, so three rounds take 18, of which 12 remain after the first check.
    // Each round moves on from where the last one ended: 10, 20, 30.
    node_->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }), nullptr), 3));
    driver_.runFrames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
    EXPECT_EQ(framesUntilIdle(node_.get()), 12);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 30);
}

TEST_F(ActionsTest, RepeatForeverKeepsItsRhythmUntilStopped) {
    int calls = 0;
    // This is a plain pointer that the running action keeps valid, so it must not be used once the
    // action has been stopped.
    Action* forever = node_->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), nullptr)));
    forever->setTag(7);
    driver_.runFrames(600);  // ten seconds: exactly twenty rounds, no drift
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(node_->getActionByTag(7), forever);
    node_->stopActionByTag(7);
    // Another 60 frames would hold two more rounds if the action were still running.
    driver_.runFrames(60);
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EasesKeepBothEndPoints) {
    // The return type is spelled out because the branches return different classes, which a lambda
    // cannot reconcile by itself.
    auto make = [](int which) -> ActionInterval* {
        ActionInterval* move = MoveTo::create(1.0f, Vec2(100, 0));
        switch (which) {
            case 0:
                return EaseIn::create(move, 2);
            case 1:
                return EaseOut::create(move, 3);
            case 2:
                return EaseInOut::create(move, 2);
            default:
                return EaseElasticOut::create(move, 0.3f);
        }
    };
    float halfway[4];
    for (int which = 0; which < 4; ++which) {
        RefPtr<Node> n = Node::create();
        scene_->addChild(n.get());
        n->runAction(make(which));
        // The move lasts 60 frames, so this stops at t = 0.5, where the eases differ from each
        // other. The second half must land on the target exactly, whatever the curve did in
        // between.
        driver_.runFrames(30);
        halfway[which] = n->getPositionX();
        driver_.runFrames(30);
        EXPECT_EQ(n->getPosition(), Vec2(100, 0)) << "ease " << which;
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        n->removeFromParent();
    }
    EXPECT_NEAR(halfway[0], 25, 0.5f);  // t^2
    // Easing out with rate 3 takes t to the power 1/3: 0.5 becomes about 0.794, so the node is at
    // about 79.4.
    EXPECT_NEAR(halfway[1], 100 * std::pow(0.5f, 1 / 3.0f), 0.5f);
    // The in-out ease is symmetric, so halfway in time is also halfway in distance.
    EXPECT_NEAR(halfway[2], 50, 0.5f);
    EXPECT_GT(halfway[3], 90);  // the elastic ease overshoots early
}

TEST_F(ActionsTest, BezierActionsEndOnTheirEndPoint) {
    // The first point is the end and the other two are control points, as the final positions
    // below show.
    BezierConfig config{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};
    node_->setPosition(10, 10);
    node_->runAction(BezierBy::create(0.5f, config));
    driver_.runFrames(15);
    // At t = 0.5 a cubic curve weighs each control point by 0.375, so y is 10 + 37.5 + 37.5 = 85,
    // although start and end both lie at y = 10.
    EXPECT_GT(node_->getPositionY(), 60);  // the curve bulges towards its control points
    framesUntilIdle(node_.get());
    EXPECT_EQ(node_->getPosition(), Vec2(110, 10));

    // The same points are now absolute positions, so the node ends on (100, 0) itself, whereas
    // BezierBy added them to its start at (10, 10).
    node_->runAction(BezierTo::create(0.5f, config));
    framesUntilIdle(node_.get());
    EXPECT_EQ(node_->getPosition(), Vec2(100, 0));
}

TEST_F(ActionsTest, RemoveSelfInASequenceDestroysTheNodeCleanly) {
    long before = Ref::liveCount();
    {
        // After this block only the scene keeps the node alive. The pointer is limited to the
        // block because the node is gone a few frames later.
        Node* n = Node::create();
        scene_->addChild(n);
        n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), nullptr));
    }
    driver_.runFrames(6);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // only node_
    // The node leaves the tree in frame 6 from within its own running action. The count is
    // compared one frame later, when nothing may hold the node any more.
    driver_.runFrame();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(ActionsTest, ActionsOfANodeOffStageWaitForItToEnter) {
    // With no parent to own it, the node needs this reference to live through the 20 frames, each
    // of which drains the autorelease pool.
    RefPtr<Node> offStage = Node::create();
    offStage->runAction(MoveTo::create(0.1f, Vec2(9, 9)));
    driver_.runFrames(20);
    EXPECT_EQ(offStage->getPosition(), Vec2(0, 0));
    scene_->addChild(offStage.get());
    // The move still takes its full 6 frames, so the time spent off stage was not counted.
    EXPECT_EQ(framesUntilIdle(offStage.get()), 6);
    EXPECT_EQ(offStage->getPosition(), Vec2(9, 9));
}

TEST_F(ActionsTest, AnimateShowsEachFrameForItsShareAndCanRestore) {
    // Four pixels of four bytes each make the 16 bytes.
    Texture2D* texture = Texture2D::createWithPixels(4, 1, std::vector<std::uint8_t>(16, 255));
    std::vector<SpriteFrame*> frames;
    // Each sprite frame is one pixel wide and starts at x = i, so the x of the texture rectangle
    // tells which one is shown.
    for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(texture, Rect(i, 0, 1, 1)));
    // Three frames of 0.1 s, played twice, last 3 x 6 x 2 = 36 drawn frames.
    Animation* animation = Animation::createWithSpriteFrames({frames[1], frames[2], frames[3]}, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    Sprite* sprite = Sprite::createWithSpriteFrame(frames[0]);
    scene_->addChild(sprite);
    sprite->runAction(Animate::create(animation));
    EXPECT_EQ(sprite->getTextureRect().origin.x, 1);  // the first frame shows at once

    // Entry f holds what is shown after frame f + 1: entry 4 is still 1, entry 5 is 2, entry 34 is
    // 3, and entry 35 is the restored original.
    std::vector<float> shown;
    for (int f = 0; f < 36; ++f) {
        driver_.runFrame();
        shown.push_back(sprite->getTextureRect().origin.x);
    }
    // Six drawn frames each (counting the one it started in): 1,2,3,1,2,3, then back to the
    // original frame when done.
    for (int f = 0; f < 35; ++f) EXPECT_EQ(shown[f], 1 + ((f + 1) / 6) % 3) << "frame " << f + 1;
    EXPECT_EQ(shown[35], 0);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

}  // namespace
