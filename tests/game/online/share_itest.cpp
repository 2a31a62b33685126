// The shared state's online duties against the stand-in server: the login and what it applies,
// the push token, the score upload and the polling of friends' life messages.
#include <gtest/gtest.h>

#include <thread>

#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "game/online/OnlineTest.h"
#include "platform/MXApplication.h"

namespace {

// Drives the shared game state through its online work and checks three things: what the server
// received, what was stored and which notifications went out. The fixture listens for the login
// and life-message notifications, and the tests pump frames until an answer has taken effect. A
// server hit only proves that a request arrived; its answer is applied later on the main loop, so
// checks on stored state need a second wait or settle().
const char* const kLogin = "/user/login/v1.0";
const char* const kToken = "/user/iospush/create/v1.0";
const char* const kScore = "/ranking/upload/levelscore/v1.0";
const char* const kAsked = "/friend/asklife/received/v1.0";
const char* const kGiven = "/friend/givelife/list/v1.0";

// The lifetime is pasted in as raw JSON, so "900" becomes a number. The session matches the one
// common() encodes, and the uid is the 7 it expects.
std::string loginAnswer(const std::string& lifetime) {
    return R"({"RESULT":{"STATUS":1},"SESSION_ID":"s+1/x","SYS_LIFETIME_CONF":)" + lifetime +
           R"(,"USER_GAMEINFO":{"UID":7,"NICKNAME":"Ann","AID":3},)"
           R"("SYS_CHARTBOOST_CONF":{"STAND_ALONE_NUM":4,"STAND_ALONE_TIME":2.5}})";
}

class ShareOnlineTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [this](engine::Ref* object) {
                loggedInObjects.push_back(object);
                // Copied inside the callback to prove that the result was already in place when
                // observers were told.
                sessionAtNotification = share()->getLoginResult().sessionId;
            },
            "NOTIFICATION_LOGGED_IN");
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref*) { ++lifeMessages; }, "NOTIFICATION_LIFEAS");
    }
    void TearDown() override {
        // Removed before the base teardown, which still runs frames: a late notification must not
        // reach this object.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        OnlineTest::TearDown();
    }

    engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
    // True only while both timers are scheduled; a stopped schedule is checked timer by timer
    // where that matters.
    bool polling() {
        return scheduler()->isScheduled("CheckHaveLifeAsk", share()) &&
               scheduler()->isScheduled("CheckHaveLifeRcv", share());
    }

    std::vector<engine::Ref*> loggedInObjects;
    std::string sessionAtNotification;
    int lifeMessages = 0;
};

TEST_F(ShareOnlineTest, TwoLoginsInARowSendOneRequestAndAnnounceTheResult) {
    share()->login();
    share()->login();
    ASSERT_TRUE(pumpUntil([] { return !share()->getIsLoggingIn(); }));
    // Gives a second request the time to reach the server before the hits are counted.
    settle();
    EXPECT_EQ(server->hits(kLogin), 1);
    ASSERT_EQ(loggedInObjects.size(), 1u);
    // The notification hands over the address of the shared result itself, not a copy.
    EXPECT_EQ(loggedInObjects[0], &share()->getLoginResult());
    EXPECT_EQ(sessionAtNotification, GameServerFixture::kSession);
    EXPECT_TRUE(share()->getLoginResult().version.needUp);
    EXPECT_DOUBLE_EQ(share()->getLoginProgress(), 1.0);
}

TEST_F(ShareOnlineTest, ASuccessfulLoginUpdatesThePlayerTheLifePeriodAndTheChartboostBlock) {
    server->answer(kLogin, loginAnswer("900"));
    // Set below the full count so that a reminder is due once the new period is known.
    BKDataGame::shareGame()->lives = 7;
    logIn();
    BKDataGame* game = BKDataGame::shareGame();
    EXPECT_EQ(game->uid, 7u);
    EXPECT_EQ(game->nick, "Ann");
    // The server's character is not the one the player chose here.
    EXPECT_EQ(game->characterID, 1u);
    // Loads the player from storage, which shows the uid was saved and not just changed in memory.
    EXPECT_EQ(BKDataGame::load().uid, 7u);
    EXPECT_EQ(BKDataShare::lifePeriod(), 900u);
    EXPECT_EQ(BKDataChartboost::shareChartboost()->switches, 4u);
    EXPECT_FLOAT_EQ(BKDataChartboost::load().frozenSwitches, 2.5f);
    // The "lives refilled" reminder follows the new period: 3 lives missing.
    auto calls = BKLocalNotification::calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().id, 2);
    // With 7 lives 3 are missing: 3 x 900 + 60 = 2760 seconds.
    EXPECT_DOUBLE_EQ(calls.back().delaySeconds, 900.0 * 3 + 60);
}

TEST_F(ShareOnlineTest, ALoginWithoutALifePeriodKeepsTheStoredOne) {
    // A stored period that a zero in the answer must not replace.
    engine::UserDefault::getInstance()->setIntegerForKey("SANDBOX_SECONDS_PER_LIFE", 450);
    server->answer(kLogin, loginAnswer("0"));
    BKDataGame::shareGame()->lives = 7;
    logIn();
    EXPECT_EQ(BKDataShare::lifePeriod(), 450u);
    // Lives are missing here too, but without a new period the login schedules no reminder.
    EXPECT_TRUE(BKLocalNotification::calls().empty());
}

TEST_F(ShareOnlineTest, AFailedLoginStillAnnouncesItselfAndLeavesNoSession) {
    ASSERT_TRUE(BKNetWrapper::setBaseURL(GameServerFixture::refusedURL()));
    share()->login();
    ASSERT_TRUE(pumpUntil([] { return !share()->getIsLoggingIn(); }));
    // Observers hear of a failure as well, so a screen waiting for the login can go on; the status
    // tells the outcomes apart.
    ASSERT_EQ(loggedInObjects.size(), 1u);
    EXPECT_EQ(share()->getLoginResult().status, 0u);
    EXPECT_EQ(share()->getLoginResult().sessionId, "");
    EXPECT_EQ(BKDataGame::shareGame()->uid, 0u);
}

TEST_F(ShareOnlineTest, ThePushTokenGoesOutOnceWithTheNewSession) {
    // Stored while the uid is still 0, so the token waits until a login gives it an owner.
    share()->setPushToken("tok 1");
    // No server identity yet: nothing is sent, and no login is started for it.
    share()->uploadToken();
    driver->runFrames(2);
    EXPECT_FALSE(share()->getIsLoggingIn());
    EXPECT_EQ(server->hits(kToken), 0);

    logIn();
    ASSERT_TRUE(pumpUntil([this] { return server->hits(kToken) == 1; }));
    // The hit count rises before the answer is delivered, so the result needs its own wait.
    ASSERT_TRUE(pumpUntil([] { return share()->getTokenResult().status == 1; }));
    EXPECT_EQ(server->lastBody(kToken), "token=tok%201&deviceid=dev-1&" + common());

    // The same token was accepted already, so this call must send nothing.
    share()->uploadToken();
    settle();
    EXPECT_EQ(server->hits(kToken), 1);
}

TEST_F(ShareOnlineTest, ATokenFromThePlatformThreadIsUploadedFromTheMainLoop) {
    logIn();
    std::thread platform([] { MXApplication::didRegisterForRemoteNotificationsWithDeviceToken("tok-2"); });
    platform.join();
    // No frame has run since the thread ended, so the token is still on its way to the main loop
    // and the shared state has not changed.
    EXPECT_EQ(share()->getPushToken(), "");
    ASSERT_TRUE(pumpUntil([this] { return server->hits(kToken) == 1; }));
    EXPECT_EQ(share()->getPushToken(), "tok-2");
}

TEST_F(ShareOnlineTest, OnlyAHigherBestScoreIsSentAndTheAcceptedOneIsRemembered) {
    logIn();
    share()->uploadScore(2, 4, 1234.0f);
    ASSERT_TRUE(pumpUntil([] { return BKDataShare::uploadedScore(2, 4) != 0; }));
    // The pair (2, 4) is sent as lv=3005.
    EXPECT_EQ(server->lastBody(kScore), "lv=3005&score=1234.000000&" + common());
    EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("SANDBOX_SCORE_S2_L4", 0), 1234.0f);

    // An equal and a lower score are both tried against the remembered 1234; neither may leave the
    // device.
    share()->uploadScore(2, 4, 1234.0f);
    share()->uploadScore(2, 4, 1000.0f);
    settle();
    EXPECT_EQ(server->hits(kScore), 1);

    share()->uploadScore(2, 4, 1500.0f);
    ASSERT_TRUE(pumpUntil([] { return BKDataShare::uploadedScore(2, 4) == 1500.0f; }));
    EXPECT_EQ(server->hits(kScore), 2);
}

TEST_F(ShareOnlineTest, ARefusedScoreIsNotRemembered) {
    logIn();
    server->answer(kScore, R"({"RESULT":{"STATUS":3}})");
    share()->uploadScore(0, 0, 10.0f);
    ASSERT_TRUE(pumpUntil([this] { return server->hits(kScore) == 1; }));
    // Without this the zero below would be read before the refusal was handled, and the check
    // would prove nothing.
    settle();
    EXPECT_EQ(BKDataShare::uploadedScore(0, 0), 0.0f);
}

TEST_F(ShareOnlineTest, PollingAsksBothListsAndRestsWhenFriendsAreWaiting) {
    logIn();
    share()->setIsPlayingGame(true);
    share()->StartLifeSchedule();
    // Starting the schedule during a game has no effect, so it has to be started again afterwards.
    EXPECT_FALSE(polling());
    share()->setIsPlayingGame(false);

    share()->StartLifeSchedule();
    EXPECT_TRUE(polling());
    // At least once: frames move the virtual clock, so a slow answer may see the next poll go out.
    ASSERT_TRUE(pumpUntil([this] { return server->hits(kAsked) >= 1 && server->hits(kGiven) >= 1; }));
    settle();
    EXPECT_EQ(lifeMessages, 0);
    EXPECT_TRUE(polling());

    // A friend gave a life: the list is kept, the screens are told and polling stops.
    server->answer(kGiven, R"({"RESULT":{"STATUS":1},"FRIENDS":[{"UID":8,"NICKNAME":"Bo","AID":1,)"
                           R"("FACEBOOK_UID":18446744073709551615}]})");
    // Called directly so the test need not wait for the timer to come round.
    share()->CheckHaveLifeRcv();
    ASSERT_TRUE(pumpUntil([this] { return lifeMessages == 1; }));
    EXPECT_FALSE(polling());
    ASSERT_EQ(share()->getLifeReceives().friends.size(), 1u);
    // 2^64 - 1 is the largest unsigned 64-bit value; a signed integer or a double on the way would
    // change it.
    EXPECT_EQ(share()->getLifeReceives().friends[0].facebookUid, 18446744073709551615ull);
    EXPECT_TRUE(share()->getLifeRequests().friends.empty());

    // Once the exchange is done the messages are gone.
    share()->clearLifeMessages();
    EXPECT_TRUE(share()->getLifeReceives().friends.empty());
}

TEST_F(ShareOnlineTest, TheGivenLivesListIsFirstPolledTenSecondsAfterTheStart) {
    logIn();
    // Requests go out when they are made, so the server sees each poll without any frame; only
    // the counted frames below move the virtual clock.
    share()->StartLifeSchedule();
    // Starting the schedule asks for both lists at once; the ten seconds apply to the repeat.
    ASSERT_TRUE(waitWithoutFrames([this] { return server->hits(kAsked) == 1 && server->hits(kGiven) == 1; }));
    // At sixty frames a second these 540 frames are nine seconds, and the 61 that follow pass the
    // ten-second mark by one frame.
    driver->runFrames(9 * 60);
    EXPECT_EQ(server->hits(kGiven), 1);
    driver->runFrames(61);
    ASSERT_TRUE(waitWithoutFrames([this] { return server->hits(kGiven) == 2; }));
    // The other list has a longer wait before its repeat, so its count stays at the first request.
    EXPECT_EQ(server->hits(kAsked), 1);
    share()->StopLifeSchedule();
    EXPECT_FALSE(scheduler()->isScheduled("CheckHaveLifeAsk", share()));
    EXPECT_FALSE(scheduler()->isScheduled("CheckHaveLifeRcv", share()));
}

}  // namespace
