// The lives rules: spending, granting, the per-second refill over wall-clock time, the countdown
// and the "lives refilled" notification. Time moves only through the engine clock.
#include <gtest/gtest.h>

#include <string>

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "BKLocalNotification.h"
#include "DataFolder.h"
#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"

namespace {

// Exercises the lives rules of BKDataShare against a clock that stands still until a test moves
// it. The tests set the lives in the shared BKDataGame and, where needed, a countdown start in the
// user defaults, then spend, grant or run one scheduler tick. Lives and the stored start together
// decide the result: elapsed time since the start, divided by the life period, gives the lives
// owed, and the remainder gives the countdown. Results are read back from the record, the stored
// start, the recorded notification calls and a count of refresh notifications. Full is 10 lives
// and the default period is 600 seconds.
constexpr double kNow = 1800000000.0;

// The folder member is constructed before SetUp runs, so the user defaults are already empty when
// the shared objects are prepared, and no countdown start leaks in from another test. The share
// and game pointers refer to singletons that outlive the fixture, so SetUp has to overwrite the
// record.
class BKDataShareLivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::setNow(kNow);
        share = BKDataShare::shareData();
        game = BKDataGame::shareGame();
        *game = BKDataGame();
        // The tick was scheduled when the singleton was made; make sure a reset elsewhere did
        // not drop it.
        share->scheduleUpdateLife();
        BKLocalNotification::clear();
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref*) { ++refreshes; }, "NOTIFICATION_REFRESH");
    }
    void TearDown() override {
        // The observer captures this fixture, while the notification center lives on. Leaving it
        // registered would let a later refresh call into a destroyed object.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        engine::Clock::useSystem();
    }

    engine::UserDefault* defaults() { return engine::UserDefault::getInstance(); }
    double storedStart() { return defaults()->getDoubleForKey("SANDBOX_LIFECOUNTDOWN_PRESAVE_TIME", 0); }
    void setStart(double start) { defaults()->setDoubleForKey("SANDBOX_LIFECOUNTDOWN_PRESAVE_TIME", start); }
    // One second of the main loop's scheduler.
    void tick() { engine::Director::getInstance()->getScheduler()->update(1.0f); }
    // An empty history gives a default call, because back() on an empty container is undefined.
    BKLocalNotification::Call lastNotification() {
        auto calls = BKLocalNotification::calls();
        return calls.empty() ? BKLocalNotification::Call{} : calls.back();
    }

    DataFolder folder;
    BKDataShare* share = nullptr;
    BKDataGame* game = nullptr;
    int refreshes = 0;
};

}  // namespace

TEST_F(BKDataShareLivesTest, SpendingFromFullStartsTheCountdown) {
    game->lives = 10;
    share->lifeReduce(1);
    EXPECT_EQ(game->lives, 9u);
    EXPECT_EQ(storedStart(), kNow);
    EXPECT_EQ(refreshes, 1);
    auto call = lastNotification();
    EXPECT_FALSE(call.cancel);
    EXPECT_EQ(call.id, 2);
    // One life is missing, so the reminder is due after 1 * 600 seconds plus a fixed margin of 60.
    EXPECT_DOUBLE_EQ(call.delaySeconds, 660);
    EXPECT_FALSE(call.text.empty());
    // Every change is saved.
    EXPECT_EQ(BKDataGame::load().lives, 9u);
    engine::Clock::advance(1);
    EXPECT_EQ(share->getLastTimeOfLifeCountdown(), 599u);
}

TEST_F(BKDataShareLivesTest, SpendingAboveFullStartsTheCountdownOnlyWhenCrossingFull) {
    game->lives = 12;
    share->lifeReduce(1);
    EXPECT_EQ(game->lives, 11u);
    EXPECT_FALSE(defaults()->hasKey("SANDBOX_LIFECOUNTDOWN_PRESAVE_TIME"));
    // 11 lives are still at or above full, so there is nothing to refill: no start is stored and
    // the reminder is cancelled.
    EXPECT_TRUE(lastNotification().cancel);
    engine::Clock::advance(30);
    // Going from 11 to 9 crosses full, so the start is stored now, at kNow + 30, and not at the
    // earlier spending.
    share->lifeReduce(2);
    EXPECT_EQ(game->lives, 9u);
    EXPECT_EQ(storedStart(), kNow + 30);
    // Below full the running countdown is kept.
    engine::Clock::advance(30);
    share->lifeReduce(1);
    EXPECT_EQ(game->lives, 8u);
    EXPECT_EQ(storedStart(), kNow + 30);
    // Two lives are missing, which gives 2 * 600 + 60 = 1260 seconds. The delay counts whole
    // missing lives; the 30 seconds already run are not taken off.
    EXPECT_DOUBLE_EQ(lastNotification().delaySeconds, 600 * 2 + 60);
}

TEST_F(BKDataShareLivesTest, SpendingNeverGoesBelowZero) {
    game->lives = 2;
    // The count is unsigned, so 2 - 5 would wrap to a huge number without the clamp to 0.
    share->lifeReduce(5);
    EXPECT_EQ(game->lives, 0u);
    EXPECT_EQ(refreshes, 1);
    // With no lives left nothing changes, so no second refresh is posted.
    share->lifeReduce(1);
    EXPECT_EQ(game->lives, 0u);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(BKDataShareLivesTest, GrantingHasNoUpperBoundAndKeepsTheCountdown) {
    game->lives = 9;
    setStart(kNow - 100);
    // 9 + 5 passes full without being cut to 10. The old start stays stored, but the reminder is
    // cancelled because no life is missing.
    share->lifeIncrease(5);
    EXPECT_EQ(game->lives, 14u);
    EXPECT_EQ(storedStart(), kNow - 100);
    EXPECT_TRUE(lastNotification().cancel);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(BKDataGame::load().lives, 14u);
    game->lives = 4294967290u;
    // The sum would wrap around to 94 in 32 bits; it has to stop at the largest value instead.
    share->lifeIncrease(100);
    EXPECT_EQ(game->lives, 4294967295u);
}

TEST_F(BKDataShareLivesTest, ClosedForTwentyFiveMinutesCarriesTheRestOver) {
    game->lives = 3;
    // 1500 seconds hold two full periods, so 3 lives become 5. The start moves forward by 1200
    // seconds, and the remaining 300 count toward the next life.
    setStart(kNow - 25 * 60);
    tick();
    EXPECT_EQ(game->lives, 5u);
    EXPECT_EQ(storedStart(), kNow - 5 * 60);
    EXPECT_EQ(share->getLastTimeOfLifeCountdown(), 300u);
    EXPECT_EQ(refreshes, 1);
    EXPECT_DOUBLE_EQ(lastNotification().delaySeconds, 600 * 5 + 60);
    EXPECT_EQ(BKDataGame::load().lives, 5u);
    // The next life comes exactly when the carried-over period ends.
    engine::Clock::advance(299);
    tick();
    EXPECT_EQ(game->lives, 5u);
    engine::Clock::advance(1);
    tick();
    EXPECT_EQ(game->lives, 6u);
}

TEST_F(BKDataShareLivesTest, ClosedForADayGivesExactlyFullLives) {
    game->lives = 8;
    // A day is worth 144 periods, but only two lives are missing, so the refill stops at 10. The
    // start is not moved once the lives are full.
    setStart(kNow - 86400);
    tick();
    EXPECT_EQ(game->lives, 10u);
    EXPECT_EQ(storedStart(), kNow - 86400);
    EXPECT_TRUE(lastNotification().cancel);
    EXPECT_EQ(lastNotification().id, 2);
    EXPECT_EQ(share->getLastTimeOfLifeCountdown(), 0u);
    // Full: the tick leaves everything alone.
    BKLocalNotification::clear();
    tick();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(BKLocalNotification::calls().empty());
}

TEST_F(BKDataShareLivesTest, ALongRunKeepsOnlyTheLatestNotifications) {
    // Every change of lives schedules or cancels the full-lives reminder; a long session must not
    // pile them up.
    game->lives = 10;
    // From 10 lives the spending schedules a reminder and the granting cancels it, so the loop
    // makes 200 calls before the last spending adds one more. The history must stay within its
    // limit and still end with that cancel and schedule pair.
    for (int i = 0; i < 100; ++i) {
        share->lifeReduce(1);
        share->lifeIncrease(1);
    }
    share->lifeReduce(1);
    const auto calls = BKLocalNotification::calls();
    EXPECT_LE(calls.size(), BKLocalNotification::kRecordLimit);
    ASSERT_FALSE(calls.empty());
    EXPECT_FALSE(calls.back().cancel);
    EXPECT_TRUE(calls[calls.size() - 2].cancel);
}

TEST_F(BKDataShareLivesTest, FirstTickWithoutCountdownStartsOne) {
    game->lives = 4;
    // Without a stored start there is no elapsed time to pay out, so the tick only records the
    // current time. No life changes, hence no refresh.
    tick();
    EXPECT_EQ(game->lives, 4u);
    EXPECT_EQ(storedStart(), kNow);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(BKDataShareLivesTest, CountdownAtAnExactPeriodBoundary) {
    struct Case {
        uint32_t lives;
        double elapsed;
        uint32_t expected;
    };
    // The countdown allows for lives that are due but not yet granted. With 9 lives and 600
    // seconds the due life makes the player full, so it shows 0; with 5 lives a new period begins,
    // so it shows 600, and after 650 seconds it shows 550.
    const Case cases[] = {{9, 600, 0}, {9, 1200, 0}, {5, 600, 600}, {5, 0, 600}, {9, 1, 599}, {5, 650, 550}};
    for (const Case& c : cases) {
        game->lives = c.lives;
        setStart(kNow - c.elapsed);
        EXPECT_EQ(share->getLastTimeOfLifeCountdown(), c.expected)
            << c.lives << " lives, " << c.elapsed << " s";
    }
}

TEST_F(BKDataShareLivesTest, ClockSetBackPausesTheRefill) {
    game->lives = 5;
    setStart(kNow + 100);
    tick();
    EXPECT_EQ(game->lives, 5u);
    EXPECT_EQ(storedStart(), kNow + 100);
    EXPECT_EQ(refreshes, 0);
    // The start lies 100 seconds ahead, so the wait is those 100 seconds plus a whole period of
    // 600.
    EXPECT_EQ(share->getLastTimeOfLifeCountdown(), 700u);
    // Once the clock passes the start again, the refill goes on.
    engine::Clock::advance(100 + 600);
    tick();
    EXPECT_EQ(game->lives, 6u);
}

TEST_F(BKDataShareLivesTest, StoredLifePeriodIsUsedAndUnusableOnesFallBack) {
    struct Case {
        bool stored;
        int period;
        uint32_t used;
    };
    // A missing, zero or negative period counts as 600. After 900 seconds a period of 300 grants
    // three lives, leaving 2 * 300 + 60 = 660 seconds to the reminder; a period of 600 grants one,
    // leaving 4 * 600 + 60 = 2460.
    const Case cases[] = {{false, 0, 600}, {true, 300, 300}, {true, 0, 600}, {true, -300, 600}};
    for (const Case& c : cases) {
        if (c.stored) {
            defaults()->setIntegerForKey("SANDBOX_SECONDS_PER_LIFE", c.period);
        } else {
            defaults()->removeKey("SANDBOX_SECONDS_PER_LIFE");
        }
        EXPECT_EQ(BKDataShare::lifePeriod(), c.used) << c.period;
        game->lives = 5;
        setStart(kNow - 900);
        tick();
        EXPECT_EQ(game->lives, 5u + 900 / c.used) << c.period;
        EXPECT_DOUBLE_EQ(lastNotification().delaySeconds, double(c.used) * (10 - game->lives) + 60)
            << c.period;
    }
}

TEST_F(BKDataShareLivesTest, DamagedCountdownStartRestartsTheCountdown) {
    // These starts are stored as text and give no usable time when read as a number. Unlike a
    // start slightly in the future, which is kept, they are replaced by the current time and no
    // lives are granted.
    for (const char* stored : {"1e300", "-1e300", "nan", "inf"}) {
        game->lives = 5;
        defaults()->setStringForKey("SANDBOX_LIFECOUNTDOWN_PRESAVE_TIME", stored);
        tick();
        EXPECT_EQ(game->lives, 5u) << stored;
        EXPECT_EQ(storedStart(), kNow) << stored;
    }
}

TEST(BKDataShareFormatTest, CountdownText) {
    struct Case {
        uint32_t seconds;
        const char* text;
    };
    // Minutes are not carried into hours, so 6000 seconds read "100:00"; both parts are padded to
    // at least two digits.
    const Case cases[] = {{65, "01:05"}, {600, "10:00"}, {9, "00:09"}, {6000, "100:00"},
                          {0, "00:00"},  {599, "09:59"}, {70, "01:10"}};
    for (const Case& c : cases) EXPECT_EQ(BKDataShare::formatlastTime(c.seconds), c.text) << c.seconds;
}
