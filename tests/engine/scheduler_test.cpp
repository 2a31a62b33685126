/*
 * Pins down when scheduled callbacks run, mostly on a local Scheduler that is stepped by hand in
 * ticks of 1/60 second, so that times turn into exact frame numbers. Targets there are plain ints
 * whose addresses serve as keys. The last two tests go through nodes and the director's own
 * scheduler, with a headless driver running the frames, to check that being on stage and being
 * destroyed control the callbacks.
 */
#include <gmock/gmock.h>

#include <vector>

#include "EngineTest.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class SchedulerTest : public EngineTest {
protected:
    // Runs setup on a fresh scheduler, then ticks it totalFrames times. The callbacks that setup
    // registers push frame_ into fired, so the result lists the frames, counted from 1, in which
    // they ran.
    std::vector<int> firingFrames(int totalFrames,
                                  const std::function<void(Scheduler&, std::vector<int>&)>& setup) {
        Scheduler scheduler;
        std::vector<int> fired;
        setup(scheduler, fired);
        for (frame_ = 1; frame_ <= totalFrames; ++frame_) scheduler.update(1.0f / 60);
        return fired;
    }
    // A member and not a loop variable, because the callbacks read it while update runs to learn
    // the current frame.
    int frame_ = 0;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayDecideTheFrames) {
    int key = 0;
    auto timer = [&](float interval, unsigned repeat, float delay) {
        return firingFrames(200, [&](Scheduler& s, std::vector<int>& fired) {
            s.schedule([&](float) { fired.push_back(frame_); }, &key, interval, repeat, delay, false, "t");
        });
    };
    using ::testing::ElementsAre;
    // Half a second is 30 ticks. The repeat count comes on top of the first run, so 2 gives three
    // firings.
    EXPECT_THAT(timer(0.5f, 2, 0), ElementsAre(30, 60, 90));
    // The delay takes the place of the first interval: the first run comes at 1.0 s, frame 60, and
    // not at 1.5 s. The one repeat follows 30 frames later.
    EXPECT_THAT(timer(0.5f, 1, 1.0f), ElementsAre(60, 90));
    // A zero interval fires at every tick, here once plus three repeats.
    EXPECT_THAT(timer(0, 3, 0), ElementsAre(1, 2, 3, 4));
    // The fourth firing would come at frame 240, beyond the 200 that are run.
    EXPECT_THAT(timer(1.0f, Scheduler::REPEAT_FOREVER, 0), ElementsAre(60, 120, 180));
    EXPECT_THAT(timer(0.1f, 0, 0.25f), ElementsAre(15));  // once, after its delay
}

TEST_F(SchedulerTest, OnceAtZeroDelayRunsAtTheNextTick) {
    int key = 0;
    auto fired = firingFrames(5, [&](Scheduler& s, std::vector<int>& f) {
        s.scheduleOnce([&](float) { f.push_back(frame_); }, &key, 0, "once");
    });
    EXPECT_THAT(fired, ::testing::ElementsAre(1));
}

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval) {
    int key = 0;
    Scheduler scheduler;
    std::vector<std::string> calls;
    scheduler.schedule([&](float) { calls.push_back("first"); }, &key, 1.0f, false, "tick");
    for (int i = 0; i < 30; ++i) scheduler.update(1.0f / 60);
    // Same key: the first callback stays, its elapsed time stays, only the interval changes.
    scheduler.schedule([&](float) { calls.push_back("second"); }, &key, 0.75f, false, "tick");
    for (int i = 0; i < 15; ++i) scheduler.update(1.0f / 60);
    // 30 ticks plus 15 make 0.75 s, exactly the new interval. Had the second call restarted the
    // clock, nothing would have fired yet; had it replaced the callback, the entry would read
    // "second".
    EXPECT_THAT(calls, ::testing::ElementsAre("first"));
    EXPECT_EQ(scheduler.callbackCount(), 1u);
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirCallbacksUntilResumed) {
    int a = 0, b = 0;
    Scheduler scheduler;
    int countA = 0, countB = 0;
    scheduler.schedule([&](float) { ++countA; }, &a, 0, false, "a");
    scheduler.scheduleUpdate(&b, 0, false, [&](float) { ++countB; });
    scheduler.pauseTarget(&a);
    scheduler.pauseTarget(&b);
    for (int i = 0; i < 10; ++i) scheduler.update(1.0f / 60);
    // Neither counter can go down, so a zero sum means that both are zero.
    EXPECT_EQ(countA + countB, 0);
    scheduler.resumeTarget(&a);
    scheduler.resumeTarget(&b);
    scheduler.update(1.0f / 60);
    // One tick after resuming gives one call: the ten ticks missed while paused are not made up.
    EXPECT_EQ(countA, 1);
    EXPECT_EQ(countB, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    int t[4];
    Scheduler scheduler;
    std::vector<int> order;
    scheduler.scheduleUpdate(&t[0], 5, false, [&](float) { order.push_back(0); });
    scheduler.scheduleUpdate(&t[1], -3, false, [&](float) { order.push_back(1); });
    scheduler.scheduleUpdate(&t[2], 5, false, [&](float) { order.push_back(2); });
    scheduler.scheduleUpdate(&t[3], 0, false, [&](float) { order.push_back(3); });
    scheduler.update(1.0f / 60);
    // Lowest priority first: -3, then 0, then the two at 5 in the order in which they were
    // scheduled.
    EXPECT_THAT(order, ::testing::ElementsAre(1, 3, 0, 2));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    int a = 0, b = 0;
    Scheduler scheduler;
    int countB = 0, countNew = 0;
    scheduler.schedule(
        [&](float) {
            // Removes the very callback that is running, then adds another one for the same
            // target. The scheduler must survive both while it is still walking its callbacks.
            scheduler.unschedule("a", &a);
            scheduler.unscheduleAllForTarget(&b);
            scheduler.schedule([&](float) { ++countNew; }, &a, 0, false, "new");
        },
        &a, 0, false, "a");
    scheduler.schedule([&](float) { ++countB; }, &b, 0, false, "b");
    scheduler.update(1.0f / 60);
    // b was due in this same tick, but a ran first and removed it.
    EXPECT_EQ(countB, 0);
    EXPECT_EQ(countNew, 0);  // scheduled during the tick: runs from the next one
    scheduler.update(1.0f / 60);
    EXPECT_EQ(countNew, 1);
    EXPECT_FALSE(scheduler.isScheduled("a", &a));
}

TEST_F(SchedulerTest, TargetsPausedOrRemovedDuringATickMissThatTick) {
    int a = 0, b = 0, c = 0, d = 0;
    Scheduler scheduler;
    int countA = 0, countB = 0, countC = 0, countD = 0;
    // Priority 0 puts a ahead of b (1) and c (2), so both are still waiting for their turn when a
    // pauses one and unschedules the other.
    scheduler.scheduleUpdate(&a, 0, false, [&](float) {
        ++countA;
        scheduler.pauseTarget(&b);
        scheduler.unscheduleUpdate(&c);
        scheduler.unscheduleUpdate(&a);  // itself, while it runs
    });
    scheduler.scheduleUpdate(&b, 1, false, [&](float) { ++countB; });
    scheduler.scheduleUpdate(&c, 2, false, [&](float) { ++countC; });
    scheduler.schedule([&](float) { ++countD; }, &d, 0, false, "d");
    scheduler.update(1.0f / 60);
    scheduler.update(1.0f / 60);
    EXPECT_EQ(countA, 1);
    EXPECT_EQ(countB, 0);
    EXPECT_EQ(countC, 0);
    // d was touched by nobody and runs in both ticks, which shows that the removals did not cut a
    // tick short.
    EXPECT_EQ(countD, 2);
    // Pausing kept b's registration, so resuming is enough to make it run again.
    scheduler.resumeTarget(&b);
    scheduler.update(1.0f / 60);
    EXPECT_EQ(countB, 1);

    // Everything removed from inside a timer and from inside an update.
    scheduler.schedule([&](float) { scheduler.unscheduleAll(); }, &d, 0, false, "all");
    scheduler.update(1.0f / 60);
    EXPECT_EQ(scheduler.callbackCount(), 0u);
    scheduler.scheduleUpdate(&a, 0, false, [&](float) { scheduler.unscheduleAll(); });
    scheduler.scheduleUpdate(&b, 1, false, [&](float) { ++countB; });
    scheduler.update(1.0f / 60);
    // Still the 1 from the tick after the resume. b therefore ran in neither of the two ticks in
    // which unscheduleAll was called, whether from the timer or from the update with the lower
    // priority.
    EXPECT_EQ(countB, 1);
    EXPECT_EQ(scheduler.callbackCount(), 0u);
}

// A node that counts both kinds of callback apart: tick is scheduled by member pointer, update is
// the override that scheduleUpdate drives.
class Ticker : public Node {
public:
    static Ticker* create() {
        return createAutoreleased<Ticker>([](Ticker& t) { return t.init(); });
    }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
    int ticks = 0;
    int updates = 0;
};

TEST_F(SchedulerTest, NodesPauseOffStageAndResumeOnEnter) {
    HeadlessDriver driver;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    // The RefPtr keeps the node alive while it has no parent, both before it is added and after it
    // is removed below.
    RefPtr<Ticker> ticker = Ticker::create();
    ticker->schedule(&Ticker::tick, 0.0f);
    ticker->scheduleUpdate();
    driver.runFrames(3);
    EXPECT_EQ(ticker->ticks, 0);  // not on stage yet
    scene->addChild(ticker.get());
    driver.runFrames(3);
    EXPECT_EQ(ticker->ticks, 3);
    EXPECT_EQ(ticker->updates, 3);
    // false means no cleanup: the callbacks stay registered and only pause, so adding the node
    // again continues them without new schedule calls.
    ticker->removeFromParentAndCleanup(false);
    driver.runFrames(3);
    EXPECT_EQ(ticker->ticks, 3);
    scene->addChild(ticker.get());
    driver.runFrames(2);
    EXPECT_EQ(ticker->ticks, 5);
    EXPECT_TRUE(ticker->isScheduled(&Ticker::tick));
    ticker->unschedule(&Ticker::tick);
    driver.runFrames(2);
    EXPECT_EQ(ticker->ticks, 5);
    // 3 frames, then 2, then 2 more: unscheduling tick left the update callback running.
    EXPECT_EQ(ticker->updates, 7);
}

TEST_F(SchedulerTest, DestroyedNodesLeaveNoCallbacksBehind) {
    HeadlessDriver driver;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    driver.runFrame();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::size_t before = scheduler->callbackCount();
    {
        // A raw pointer on purpose: with no RefPtr here, nothing in the test keeps the node alive
        // after it leaves the scene, and t must not be used after that.
        Ticker* t = Ticker::create();
        scene->addChild(t);
        t->schedule(&Ticker::tick, 0.5f);
        t->scheduleOnce([](float) {}, 2.0f, "later");
        t->scheduleUpdate();
        // One each for tick, "later" and update.
        EXPECT_EQ(scheduler->callbackCount(), before + 3);
        t->removeFromParentAndCleanup(false);  // no cleanup: the destructor must unschedule
    }
    // The autoreleased node is gone once these frames have run, and its three callbacks must have
    // gone with it.
    driver.runFrames(2);
    EXPECT_EQ(scheduler->callbackCount(), before);
}

}  // namespace
