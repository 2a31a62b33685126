// Reading the server's answers: defaults, 64-bit ids, the ranking order and damaged bodies.
#include <gtest/gtest.h>

#include "net/BKJsonParser.h"

namespace {

// Feeds raw JSON text to the static parsers and checks the records they fill. Each parser takes a
// body and a caller-owned record, so a field whose key is missing keeps the value the record was
// built with. The cases go from complete answers, through missing keys and row order, to wrong
// types and broken text, where a call must return normally. The numeric limits matter as well: ids
// use the full unsigned 64-bit range.
TEST(JsonParser, LoginReadsEveryBlockAndKeepsDefaultsForMissingKeys) {
    BKDataRcvLogin login;
    BKJsonParser::parseLogin(R"({"RESULT":{"STATUS":1,"MSG":"ok"},"SESSION_ID":"s1",
        "USER_GAMEINFO":{"UID":42,"NICKNAME":"Ann","AID":3},
        "SYS_APP_VERSION_INFO":{"FUP":true,"NEED_UP":true,"VERSION":"1.2","DL_URL":"http://x/y","DEVICE_TYPE":2}})",
                             login);
    EXPECT_EQ(login.status, 1u);
    EXPECT_EQ(login.msg, "ok");
    EXPECT_EQ(login.sessionId, "s1");
    // Nothing in the body supplies this value or the two chartboost ones below; they are the
    // record's own defaults.
    EXPECT_EQ(login.secondsPerLife, 600u);
    EXPECT_EQ(login.userGameInfo.uid, 42u);
    EXPECT_EQ(login.userGameInfo.nick, "Ann");
    EXPECT_EQ(login.userGameInfo.characterID, 3u);
    EXPECT_EQ(login.chartboost.switches, 1u);
    EXPECT_FLOAT_EQ(login.chartboost.frozenSwitches, 1.0f);
    EXPECT_TRUE(login.version.forceUp);
    EXPECT_EQ(login.version.downloadUrl, "http://x/y");
}

TEST(JsonParser, RankingRowsAreSortedHighestFirstAndEmptyRowsKeepTheRest) {
    BKDataRcvLevelRanking ranking;
    BKJsonParser::parseRanking(R"({"RESULT":{"STATUS":1},"HAS_MORE":true,"ME":{"RANK":4,"COINSGEMS":70},
        "RANK200":{"UID":9,"COINSGEMS":20},"RANK100":[
        {"UID":1,"COINSGEMS":50,"FACEBOOK_UID":18446744073709551615},
        {"UID":2,"COINSGEMS":900,"USER_GAMEINFO":{"UID":2,"NICKNAME":"B","AID":2}},
        {"UID":3,"COINSGEMS":300}]})",
                               ranking);
    ASSERT_EQ(ranking.ranks.size(), 3u);
    // The body lists the scores as 50, 900, 300; the parser reorders them to 900, 300, 50.
    EXPECT_EQ(ranking.ranks[0].score, 900u);
    EXPECT_EQ(ranking.ranks[1].score, 300u);
    EXPECT_EQ(ranking.ranks[2].score, 50u);
    // This row came first in the body and is now last, so the id must move with its score. The
    // value is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold exactly.
    EXPECT_EQ(ranking.ranks[2].facebookUid, 18446744073709551615ull);
    EXPECT_EQ(ranking.ranks[0].game.nick, "B");
    EXPECT_TRUE(ranking.hasMore);
    EXPECT_EQ(ranking.me.rank, 4u);
    EXPECT_EQ(ranking.rank200.score, 20u);

    // An empty RANK100 must not end the parse early: ME and RANK300 are still read.
    BKDataRcvLevelRanking empty;
    BKJsonParser::parseRanking(R"({"RESULT":{"STATUS":1},"RANK100":[],"ME":{"RANK":1,"COINSGEMS":5},
        "RANK300":{"COINSGEMS":7}})",
                               empty);
    EXPECT_TRUE(empty.ranks.empty());
    EXPECT_EQ(empty.me.score, 5u);
    EXPECT_EQ(empty.rank300.score, 7u);
}

TEST(JsonParser, AcceptWithoutSuccessGivesNoLivesButKeepsTheStatus) {
    BKDataRcvLifeConfirms confirms;
    BKJsonParser::parseLifeConfirms(R"({"RESULT":{"STATUS":1}})", confirms);
    EXPECT_EQ(confirms.status, 1u);
    EXPECT_EQ(confirms.success, 0u);
}

TEST(JsonParser, LifeListsKeepTheirOrderAndFacebookIds) {
    BKDataRcvLifeAsk asks;
    BKJsonParser::parseLifeAsk(R"({"RESULT":{"STATUS":1},"FRIENDS":[
        {"UID":7,"NICKNAME":"G","AID":1,"FACEBOOK_UID":100000000001},{"UID":5,"NICKNAME":"H"}]})",
                               asks);
    // UID 7 stays ahead of UID 5: unlike ranking rows, these are not sorted.
    ASSERT_EQ(asks.friends.size(), 2u);
    EXPECT_EQ(asks.friends[0].uid, 7u);
    EXPECT_EQ(asks.friends[0].facebookUid, 100000000001ull);
    EXPECT_EQ(asks.friends[1].nick, "H");
}

TEST(JsonParser, DamagedOrWrongTypedBodiesNeverThrow) {
    const char* bodies[] = {
        "not json at all",
        "",
        "[1,2,3]",
        R"({"RESULT":[1]})",
        R"({"RESULT":{"STATUS":"yes","MSG":{}}})",
        R"({"RESULT":{"STATUS":-4}})",
        R"({"RESULT":{"STATUS":1},"RANK100":{"a":1},"ME":[],"HAS_MORE":"x"})",
        R"({"RESULT":{"STATUS":1},"RANK100":[1,"x",null,{"COINSGEMS":"9","FACEBOOK_UID":-1}]})",
        R"({"RESULT":{"STATUS":1},"FRIENDS":"none","SUCCESS":3.5,"SESSION_ID":[1]})",
    };
    // Every body goes through every parser, whichever one its keys belong to, with new records
    // each time so that nothing carries over.
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        BKDataRcvLevelRanking ranking;
        BKDataRcvLifeAsk asks;
        BKDataRcvLifeConfirms confirms;
        BKDataRcvLogin login;
        BKDataRcvBindFacebook bind;
        EXPECT_NO_THROW(BKJsonParser::parseRanking(body, ranking));
        EXPECT_NO_THROW(BKJsonParser::parseLifeAsk(body, asks));
        EXPECT_NO_THROW(BKJsonParser::parseLifeConfirms(body, confirms));
        EXPECT_NO_THROW(BKJsonParser::parseLogin(body, login));
        EXPECT_NO_THROW(BKJsonParser::parseBindFacebook(body, bind));
        // The string "9" is not converted to a number, so its row scores 0. The loop also accepts
        // an empty list.
        for (const auto& row : ranking.ranks) EXPECT_EQ(row.score, 0u);
    }
    BKDataRcv record;
    BKJsonParser::parseResult("not json", record);
    EXPECT_EQ(record.status, 0u);
    // A quoted "1" does not count as status 1.
    BKJsonParser::parseResult(R"({"RESULT":{"STATUS":"1"}})", record);
    EXPECT_EQ(record.status, 0u);
}

TEST(JsonParser, DeeplyNestedBodyIsRejectedNotOverflowed) {
    std::string body(100000, '[');
    BKDataRcv record;
    // Starting from 7 shows that a failed parse resets the status to 0 and does not merely leave
    // it alone.
    record.status = 7;
    EXPECT_TRUE(BKJsonParser::parseResult(body, record).isNull());
    EXPECT_EQ(record.status, 0u);
}

}  // namespace
