// The game's own server layer against the real reference server: a first login, a score
// upload, the level's ranking and the friend-message polls all come back as successes.
#include <gtest/gtest.h>

#include "engine/core/RefPtr.h"
#include "game/online/OnlineTest.h"
#include "game/online/ReferenceServer.h"
#include "game/online/ResultRecorder.h"
#include "net/BKInterfaceRank.h"

namespace {

// Runs the login, score, ranking and life-message calls in one sequence against a separately built
// server. The steps depend on each other: the login gives the identity, the upload stores the
// score, and the ranking then reads it back. Without the binary's path at build time the test is
// skipped.
class ReferenceServerTest : public OnlineTest {};

TEST_F(ReferenceServerTest, ANewPlayerLogsInUploadsAScoreAndSeesItInTheRanking) {
#ifndef VEXMOOR_SERVER_BINARY
    GTEST_SKIP() << "the reference server is not part of this build";
#else
    ReferenceServer reference(VEXMOOR_SERVER_BINARY, dir + "server.db");
    ASSERT_FALSE(reference.url().empty()) << "the reference server did not start";
    ASSERT_TRUE(BKNetWrapper::setBaseURL(reference.url()));

    logIn();
    uint32_t uid = BKDataGame::shareGame()->uid;
    EXPECT_NE(uid, 0u);
    EXPECT_FALSE(share()->getLoginResult().sessionId.empty());

    share()->uploadScore(2, 4, 1234.0f);
    ASSERT_TRUE(pumpUntil([] { return BKDataShare::uploadedScore(2, 4) == 1234.0f; }));

    ResultRecorder recorder;
    auto rank = engine::RefPtr<BKInterfaceRank>::adopt(new BKInterfaceRank());
    rank->setDelegate(&recorder);
    BKDataSendRanking request;
    request.fillData();
    // The pair (2, 4) uploaded above is level 3005 on the wire, so this asks for the same board.
    request.lv = 3005;
    rank->getRanking(request);
    ASSERT_TRUE(pumpUntil([&] { return !recorder.heard.empty(); }));
    EXPECT_EQ(recorder.heard[0].status, 1u);
    EXPECT_EQ(recorder.myRank, 1u);
    EXPECT_EQ(recorder.scores, std::vector<unsigned>{1234});

    share()->StartLifeSchedule();
    ASSERT_TRUE(pumpUntil(
        [] { return share()->getLifeRequests().status == 1 && share()->getLifeReceives().status == 1; }));
    share()->StopLifeSchedule();
    // The server object dies with this scope, before TearDown, so the transfers are brought to an
    // end while it is still running.
    share()->resetOnlineForTests();
    settle();
#endif
}

}  // namespace
