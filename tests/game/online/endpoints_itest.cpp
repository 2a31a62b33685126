// What goes over the wire for each of the ten endpoints, and what comes back to the delegate:
// exact bodies, the answers as records, and status-0 records when nothing listens.
#include <gtest/gtest.h>

#include <functional>

#include "CJsonSerializer.h"
#include "engine/core/RefPtr.h"
#include "game/online/OnlineTest.h"
#include "game/online/ResultRecorder.h"
#include "net/BKInterfaceLife.h"
#include "net/BKInterfaceLogin.h"
#include "net/BKInterfaceRank.h"
#include "net/BKInterfaceUpload.h"

namespace {

class EndpointsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        login->setDelegate(&recorder);
        rank->setDelegate(&recorder);
        upload->setDelegate(&recorder);
        life->setDelegate(&recorder);
    }
    void TearDown() override {
        // Checked before the base teardown; by then the recorder has seen the results the test
        // waited for.
        EXPECT_FALSE(recorder.offMainThread) << "a result came from another thread";
        OnlineTest::TearDown();
    }
    // The senders capture this and use the fixture's facades, so a Call must not outlive the test
    // object.
    struct Call {
        const char* name;
        const char* path;
        std::function<void()> send;
        // The endpoint's own parameters ("" for none); the common part follows.
        std::string params;
    };

    // One call of every endpoint, filled as its sender fills it.
    std::vector<Call> everyCall() {
        return {
            {"uploadToken", "/user/iospush/create/v1.0",
             [this] {
                 BKDataSendUploadToken r;
                 r.fillData();
                 // The space must arrive as %20, not as the plus sign that form encoding also
                 // allows.
                 r.token = "abc def";
                 upload->uploadToken(r);
             },
             "token=abc%20def&deviceid=dev-1"},
            {"uploadFacebook", "/friend/bind/facebook/v1.0",
             [this] {
                 BKDataSendBindFacebook r;
                 r.fillData();
                 r.facebookuid = "100";
                 // Holds an ampersand and an equals sign on purpose: sent raw, they would cut the
                 // token short and add a parameter named x.
                 r.accesstoken = "tok&x=1";
                 // The half second is exact in binary, so the six printed decimals are .500000
                 // without rounding noise.
                 r.expirationdate = 1700000000.5;
                 r.fbuids = "[1,2]";
                 r.nickname = "Ann B";
                 upload->uploadFacebook(r);
             },
             "facebookuid=100&accesstoken=tok%26x%3D1&expirationdate=1700000000.500000&fbuids=%5B1%2C2%5D&"
             "nickname=Ann%20B"},
            {"getRanking", "/ranking/level/friend/v1.0",
             [this] {
                 BKDataSendRanking r;
                 r.fillData();
                 r.lv = 1001;
                 r.page = 2;
                 rank->getRanking(r);
             },
             "lv=1001&page=2"},
            {"uploadScore", "/ranking/upload/levelscore/v1.0",
             [this] {
                 BKDataSendScore r;
                 r.fillData();
                 r.lv = 3005;
                 r.score = 1234;
                 rank->uploadScore(r);
             },
             "lv=3005&score=1234.000000"},
            {"askLife", "/friend/asklife/v1.0",
             [this] {
                 BKDataSendAskLife r;
                 r.fillData();
                 // The same record field goes out as "fbuids" here and as "fuids" for sendLife and
                 // confirmLife; the key depends on the endpoint, not on the record.
                 r.fuids = R"(["11","22"])";
                 life->askLife(r);
             },
             "fbuids=%5B%2211%22%2C%2222%22%5D"},
            {"sendLife", "/friend/givelife/v1.0",
             [this] {
                 BKDataSendAskLife r;
                 r.fillData();
                 r.fuids =
                     Json::FastWriter().write(CJsonSerializer::serialize(std::vector<uint32_t>{12, 34}));
                 // FastWriter ends its output with a newline, which is sent too: [12,34] and the
                 // newline become %5B12%2C34%5D%0A.
                 life->sendLife(r);
             },
             "fuids=%5B12%2C34%5D%0A"},
            {"confirmLife", "/friend/givelife/accept/v1.0",
             [this] {
                 BKDataSendAskLife r;
                 r.fillData();
                 // An empty list keeps the newline that FastWriter would add, so the body ends in
                 // %0A as in a filled one.
                 r.fuids = "[]\n";
                 life->confirmLife(r);
             },
             "fuids=%5B%5D%0A"},
            {"lifeRequests", "/friend/asklife/received/v1.0",
             [this] {
                 BKDataSend r;
                 // This endpoint has no parameters of its own, so the body is the common part
                 // alone, without a leading ampersand.
                 r.fillData();
                 life->lifeRequests(r);
             },
             ""},
            {"lifeReceives", "/friend/givelife/list/v1.0",
             [this] {
                 BKDataSend r;
                 r.fillData();
                 life->lifeReceives(r);
             },
             ""},
        };
    }

    ResultRecorder recorder;
    // adopt() takes over the reference that new created, so the facade is released with the
    // fixture.
    engine::RefPtr<BKInterfaceLogin> login = engine::RefPtr<BKInterfaceLogin>::adopt(new BKInterfaceLogin());
    engine::RefPtr<BKInterfaceRank> rank = engine::RefPtr<BKInterfaceRank>::adopt(new BKInterfaceRank());
    engine::RefPtr<BKInterfaceUpload> upload =
        engine::RefPtr<BKInterfaceUpload>::adopt(new BKInterfaceUpload());
    engine::RefPtr<BKInterfaceLife> life = engine::RefPtr<BKInterfaceLife>::adopt(new BKInterfaceLife());
};

TEST_F(EndpointsTest, AFirstLoginSendsNoIdentityAndAnEncodedVersion) {
    BKDataSendLogin request;
    // No logIn() comes before this, which is why the body below holds userid=0 and an empty
    // sessionid.
    request.fillData();
    login->login(request);
    ASSERT_TRUE(pumpUntil([&] { return !recorder.heard.empty(); }));

    ASSERT_EQ(server->paths(), std::vector<std::string>{"/user/login/v1.0"});
    GameServerFixture::Received got = server->received()[0];
    // Both deviceid and mac carry "dev-1": the bridge's own MAC, "AA:BB", is not sent while the
    // device reports an id.
    EXPECT_EQ(got.body,
              "country=GB&deviceid=dev-1&mac=dev-1&nickname=Ann%27s%20phone&"
              "lang=en&devicetype=2&userid=0&sessionid=&version=1.0%20beta");
    EXPECT_EQ(got.contentType, "application/x-www-form-urlencoded");
    // A form decoder reads the values back as they were.
    EXPECT_EQ(got.form["nickname"], "Ann's phone");
    EXPECT_EQ(got.form["version"], "1.0 beta");

    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].operation, "login");
    EXPECT_EQ(recorder.heard[0].status, 1u);
    EXPECT_EQ(recorder.heard[0].interface, login.get());
    EXPECT_EQ(recorder.sessionId, GameServerFixture::kSession);
    // The download progress reached the delegate through the facade.
    ASSERT_FALSE(recorder.progress.empty());
    // Only the last value is fixed; how many steps come before it depends on how the transfer is
    // split up.
    EXPECT_DOUBLE_EQ(recorder.progress.back(), 1.0);
    EXPECT_EQ(recorder.progressFrom, login.get());
}

TEST_F(EndpointsTest, EveryOtherEndpointSendsItsParamsAndTheSessionAndDeliversItsRecord) {
    // Fills in uid 7 and the session that common() expects. It runs through the shared state, not
    // through this recorder.
    logIn();
    for (const Call& call : everyCall()) {
        SCOPED_TRACE(call.name);
        recorder.heard.clear();
        // Counted before the call and compared as a difference, so requests made earlier to the
        // same path do not matter.
        int before = server->hits(call.path);
        call.send();
        ASSERT_TRUE(pumpUntil([&] { return !recorder.heard.empty(); }));
        ASSERT_EQ(server->hits(call.path), before + 1);
        // The joining ampersand appears only when there are parameters: "lv=1001&page=2" is
        // followed by "&lang=en" and the rest.
        std::string expected = call.params.empty() ? common() : call.params + "&" + common();
        EXPECT_EQ(server->lastBody(call.path), expected);
        ASSERT_EQ(recorder.heard.size(), 1u);
        EXPECT_EQ(recorder.heard[0].operation, call.name);
        EXPECT_EQ(recorder.heard[0].status, 1u);
        EXPECT_NE(recorder.heard[0].interface, nullptr);
    }
    // The records carry what the answers held; the ranking rows come highest score first.
    EXPECT_EQ(recorder.scores, (std::vector<unsigned>{900, 300, 50}));
    // These values outlive the loop because only heard is cleared between calls; the later
    // endpoints do not write the ranking fields.
    EXPECT_EQ(recorder.myRank, 2u);
    EXPECT_EQ(recorder.newFriends, 1u);
    EXPECT_EQ(recorder.livesAccepted, 2u);
    // The friend list of "give life" decodes to the JSON array it was.
    for (const auto& got : server->received()) {
        if (got.path == "/friend/givelife/v1.0") {
            EXPECT_EQ(got.form.at("fuids"), "[12,34]\n");
        }
    }
}

TEST_F(EndpointsTest, WithNothingListeningEveryCallEndsWithAStatusZeroRecord) {
    logIn();
    // Changed only after the login, which needs the working server to succeed.
    ASSERT_TRUE(BKNetWrapper::setBaseURL(GameServerFixture::refusedURL()));
    std::vector<Call> calls = everyCall();
    // The table leaves out login, so it is added here to cover the tenth endpoint. Its params stay
    // unused, since this test compares no bodies.
    calls.push_back({"login", "/user/login/v1.0",
                     [this] {
                         BKDataSendLogin r;
                         r.fillData();
                         login->login(r);
                     },
                     ""});
    for (const Call& call : calls) call.send();
    // The calls are in flight together and may end in any order, so the test waits for the count
    // and names the operation in the trace.
    ASSERT_TRUE(pumpUntil([&] { return recorder.heard.size() == calls.size(); }));
    for (const auto& heard : recorder.heard) {
        SCOPED_TRACE(heard.operation);
        EXPECT_EQ(heard.status, 0u);
        EXPECT_NE(heard.interface, nullptr);
    }
}

TEST_F(EndpointsTest, BadAnswersAreStatusZeroRecordsAndAServerRefusalKeepsItsStatus) {
    logIn();
    // 8 << 20 is 8388608 bytes, eight times the 1 MiB limit used below.
    const std::string huge(8 << 20, 'x');
    struct Case {
        std::string answer;
        int http;
        unsigned status;
    };
    // The expected status is 0 when the answer cannot be used at all, and the server's own number
    // when the result block is readable. In the last case the rows are of the wrong type, yet
    // status 1 stands and the rows are simply empty.
    for (const Case& c :
         {Case{"<html>busy</html>", 200, 0}, Case{"", 200, 0}, Case{R"({"RESULT":"yes"})", 200, 0},
          Case{R"({"RESULT":{"STATUS":4,"MSG":"no"}})", 200, 4},
          Case{"<html>Internal Server Error</html>", 500, 0}, Case{"", 503, 0},
          Case{R"({"RESULT":{"STATUS":1},"RANK100":[{"FBUID":"1","SC)", 200, 0}, Case{huge, 200, 0},
          // Above 1 MiB an answer is not read, whatever it says.
          Case{R"({"RESULT":{"STATUS":4,"MSG":")" + huge + R"("}})", 200, 0},
          // Last: a good answer is kept and would serve the repeats that follow.
          Case{R"({"RESULT":{"STATUS":1},"RANK100":"none","ME":[1]})", 200, 1}}) {
        // Cut to 60 characters so that a failure does not print the eight-megabyte answers.
        SCOPED_TRACE(c.answer.substr(0, 60) + " (HTTP " + std::to_string(c.http) + ")");
        server->answer("/ranking/level/friend/v1.0", c.answer);
        server->answerStatus("/ranking/level/friend/v1.0", c.http);
        recorder.heard.clear();
        // A leftover row that the callback must wipe; without it the final check would pass even
        // if the rows were never replaced.
        recorder.scores = {1};
        BKDataSendRanking r;
        r.fillData();
        r.lv = 1001;
        rank->getRanking(r);
        ASSERT_TRUE(pumpUntil([&] { return !recorder.heard.empty(); }));
        EXPECT_EQ(recorder.heard[0].status, c.status);
        EXPECT_TRUE(recorder.scores.empty());
    }
}

}  // namespace
