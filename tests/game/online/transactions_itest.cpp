// How the transactions handle requests: one per kind in flight, waiting for a login, the
// ranking cache, facades without delegates, destruction, refused bodies and the event trace.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/backend/EventTrace.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/NotificationCenter.h"
#include "game/online/OnlineTest.h"
#include "game/online/ResultRecorder.h"
#include "net/BKInterfaceLife.h"
#include "net/BKInterfaceRank.h"

namespace {

// Drives the ranking and life facades against the fixture's game server and compares what the
// recorder heard with what the server received. A test starts requests through a facade, then
// pumps until an outcome has arrived. The ranking answer is built from the request itself, so a
// result shows which call produced it. Tests that call logIn() first start with a session; in the
// others the first request sets off the login and has to wait for it.
const char* const kRanking = "/ranking/level/friend/v1.0";
const char* const kLogin = "/user/login/v1.0";

class TransactionsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        rank->setDelegate(&recorder);
        // Each ranking answer tells which level it was for.
        server->answer(kRanking, [](const GameServerFixture::Received& got) {
            // A request with lv=1001 is answered with rank 1001, which the tests read back as
            // myRank.
            return R"({"RESULT":{"STATUS":1},"ME":{"RANK":)" + got.form.at("lv") + R"(,"COINSGEMS":1}})";
        });
    }
    void TearDown() override {
        EXPECT_FALSE(recorder.offMainThread) << "a result came from another thread";
        OnlineTest::TearDown();
    }

    void getRanking(uint32_t lv, uint32_t page = 0) {
        BKDataSendRanking request;
        request.fillData();
        request.lv = lv;
        request.page = page;
        rank->getRanking(request);
    }
    // Returns true at once while an earlier result is still recorded, so a test that waits for a
    // second result has to clear recorder.heard first.
    bool heardOne() {
        return pumpUntil([&] { return !recorder.heard.empty(); });
    }

    // Declared before the facade: members are destroyed in reverse order, so the facade goes
    // before the delegate it points to.
    ResultRecorder recorder;
    engine::RefPtr<BKInterfaceRank> rank = engine::RefPtr<BKInterfaceRank>::adopt(new BKInterfaceRank());
};

TEST_F(TransactionsTest, ASecondCallOfAKindReplacesTheFirst) {
    logIn();
    getRanking(1001);
    getRanking(2002);
    ASSERT_TRUE(heardOne());
    // Gives a late answer to the first call time to turn up; without this the count of one would
    // prove little.
    settle();
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.myRank, 2002u);
    EXPECT_FALSE(rank->getTransform().hasRequest(BKNetTransformRank::GET_RANKING));
}

TEST_F(TransactionsTest, WithoutAnIdentityTheRequestWaitsForTheLoginAndCarriesItsSession) {
    getRanking(1001);
    // No logIn() came before, so it was getRanking() that started the login.
    EXPECT_TRUE(share()->getIsLoggingIn());
    BKNetTransformRank& transform = rank->getTransform();
    ASSERT_TRUE(transform.hasRequest(BKNetTransformRank::GET_RANKING));
    EXPECT_FALSE(transform.getRequest(BKNetTransformRank::GET_RANKING)->isRunning());

    // Observers run in the order they came: by the time this one hears the login, the waiting
    // request has gone out.
    bool sentAtNotification = false;
    // The lambda refers to locals of this test, so the observer has to be removed before they go
    // out of scope.
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [&](engine::Ref*) {
            SHSupports::SHHttpRequest* request = transform.getRequest(BKNetTransformRank::GET_RANKING);
            // A missing request counts as not sent.
            sentAtNotification = request && request->isRunning();
        },
        "NOTIFICATION_LOGGED_IN");
    ASSERT_TRUE(pumpUntil([&] { return !share()->getIsLoggingIn(); }));
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    EXPECT_TRUE(sentAtNotification);

    ASSERT_TRUE(heardOne());
    EXPECT_EQ(recorder.heard[0].status, 1u);
    EXPECT_EQ(recorder.myRank, 1001u);
    EXPECT_EQ(server->paths(), (std::vector<std::string>{kLogin, kRanking}));
    // The request's own fields come first, followed by the ones common to the requests.
    EXPECT_EQ(server->lastBody(kRanking), "lv=1001&page=0&" + common());
}

TEST_F(TransactionsTest, AFailedLoginReleasesTheWaitingRequestAndTheNextCallLogsInAgain) {
    // This body is not JSON, so the login ends without a usable result and its status stays 0.
    server->answer(kLogin, "<html>down</html>");
    getRanking(1001);
    ASSERT_TRUE(heardOne());
    // The waiting request is neither dropped nor held back: it goes out with user 0 and an empty
    // session.
    EXPECT_EQ(server->lastBody(kRanking),
              "lv=1001&page=0&lang=en&devicetype=2&userid=0&sessionid=&version=1.0%20beta");
    EXPECT_EQ(share()->getLoginResult().status, 0u);

    // A player known to the server whose start-up login failed: the next call logs in first.
    BKDataGame::shareGame()->uid = GameServerFixture::kUid;
    server->answer(kLogin, GameServerFixture::recordedAnswers()[kLogin]);
    recorder.heard.clear();
    getRanking(1002);
    ASSERT_TRUE(heardOne());
    // One hit for the failed login and one for the login started by the second call.
    EXPECT_EQ(server->hits(kLogin), 2);
    EXPECT_EQ(server->lastBody(kRanking), "lv=1002&page=0&" + common());
    EXPECT_EQ(recorder.heard[0].status, 1u);
}

TEST_F(TransactionsTest, ARepeatWithinTenMinutesComesFromTheCacheEvenWithoutNetwork) {
    logIn();
    getRanking(1001, 1);
    ASSERT_TRUE(heardOne());
    // With the server gone, rank 1001 can only come from the stored answer.
    server.reset();
    recorder.heard.clear();
    getRanking(1001, 1);
    ASSERT_TRUE(heardOne());
    EXPECT_EQ(recorder.heard[0].status, 1u);
    EXPECT_EQ(recorder.myRank, 1001u);

    // Another page is not in the cache.
    recorder.heard.clear();
    // Page 2 was not asked for before, so this call needs the network and ends with status 0.
    getRanking(1001, 2);
    ASSERT_TRUE(heardOne());
    EXPECT_EQ(recorder.heard[0].status, 0u);
}

TEST_F(TransactionsTest, AFailedRankingAnswerIsNotServedAgain) {
    logIn();
    server->answer(kRanking, R"({"RESULT":{"STATUS":0,"MSG":"busy"}})");
    getRanking(1001);
    ASSERT_TRUE(heardOne());
    EXPECT_EQ(recorder.heard[0].status, 0u);

    // Had the "busy" answer been cached, the repeat would report status 0 again and the server
    // would count one hit instead of two.
    server->answer(kRanking, R"({"RESULT":{"STATUS":1},"ME":{"RANK":5}})");
    recorder.heard.clear();
    getRanking(1001);
    ASSERT_TRUE(heardOne());
    EXPECT_EQ(recorder.heard[0].status, 1u);
    EXPECT_EQ(recorder.myRank, 5u);
    EXPECT_EQ(server->hits(kRanking), 2);
}

TEST_F(TransactionsTest, AFacadeWithoutDelegateStillSendsAndDropsTheResult) {
    logIn();
    rank->setDelegate(nullptr);
    getRanking(1001);
    // Waits on the server's count, because without a delegate the recorder hears nothing that
    // could end the wait.
    ASSERT_TRUE(pumpUntil([&] { return server->hits(kRanking) == 1; }));
    settle();
    EXPECT_FALSE(rank->getTransform().hasRequest(BKNetTransformRank::GET_RANKING));
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(TransactionsTest, DestroyingAFacadeCancelsItsRequestsAndStopsListeningForLogins) {
    auto life = engine::RefPtr<BKInterfaceLife>::adopt(new BKInterfaceLife());
    life->setDelegate(&recorder);
    BKDataSend request;
    request.fillData();
    life->lifeRequests(request);
    getRanking(1001);
    // The adopted reference is the only one at first; setUserInfo() adds a second, which has to be
    // given back when the facade is destroyed.
    auto attached = engine::RefPtr<BKDataSendScore>::adopt(new BKDataSendScore());
    rank->setUserInfo(attached.get());
    EXPECT_EQ(attached->getReferenceCount(), 2u);
    // The address is kept so that the observer can be looked up again once the facade is gone.
    BKNetTransform* transform = &rank->getTransform();
    EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(transform, "NOTIFICATION_LOGGED_IN"));
    life.reset();
    rank.reset();
    EXPECT_FALSE(engine::NotificationCenter::getInstance()->hasObserver(transform, "NOTIFICATION_LOGGED_IN"));
    EXPECT_EQ(attached->getReferenceCount(), 1u);

    // The login does not belong to the facades and runs to its end. Its success must not send the
    // two cancelled requests, so the server sees the login path alone.
    ASSERT_TRUE(pumpUntil([] { return !share()->getIsLoggingIn(); }));
    settle();
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(server->paths(), std::vector<std::string>{kLogin});
}

TEST_F(TransactionsTest, AnOversizedRequestIsRefusedAndFailsOnTheNextFrame) {
    logIn();
    auto life = engine::RefPtr<BKInterfaceLife>::adopt(new BKInterfaceLife());
    life->setDelegate(&recorder);
    BKDataSendAskLife request;
    request.fillData();
    // Every comma becomes three bytes: far past the parameters' capacity once encoded.
    request.fuids = "[" + std::string(40000, ',') + "]";
    life->sendLife(request);
    // The refusal is not reported from inside the call; the delegate hears of it only once frames
    // are pumped.
    EXPECT_TRUE(recorder.heard.empty());
    ASSERT_TRUE(heardOne());
    EXPECT_EQ(recorder.heard[0].operation, "sendLife");
    EXPECT_EQ(recorder.heard[0].status, 0u);
    EXPECT_EQ(server->hits("/friend/givelife/v1.0"), 0);
}

TEST_F(TransactionsTest, EveryOutcomeIsTracedWithoutBodiesSessionsOrTokens) {
    std::ostringstream out;
    engine::EventTrace trace(out);
    // Installed before logIn() so that the login is traced as well. The trace is a local object,
    // hence the uninstall before the text is checked.
    engine::EventTrace::install(&trace);
    logIn();
    share()->setPushToken("secret-token");
    share()->uploadToken();
    ASSERT_TRUE(pumpUntil([] { return share()->getTokenResult().status == 1; }));
    // Changed only after the login and the token upload have been answered, so that the ranking
    // request alone fails.
    ASSERT_TRUE(BKNetWrapper::setBaseURL(GameServerFixture::refusedURL()));
    getRanking(1001);
    ASSERT_TRUE(heardOne());
    engine::EventTrace::install(nullptr);

    std::string text = out.str();
    EXPECT_NE(text.find(R"("type":"http","path":"/user/login/v1.0","status":1,"outcome":"answered")"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("type":"http","path":"/user/iospush/create/v1.0","status":1)"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("type":"http","path":"/ranking/level/friend/v1.0","status":0,"outcome":"failed")"),
              std::string::npos)
        << text;
    // A plus sign is encoded as %2B, so "s%2B1" finds the encoded form of the text that "s+1/x"
    // finds as it stands.
    for (const char* secret : {"s+1/x", "s%2B1", "secret-token", "SESSION", "Ann"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
