// The ten endpoints over real HTTP, as the game calls them.
#include "ServerFixture.h"

#include <set>
#include <thread>

namespace {

// The paths that need a session, which is why login is absent. The order matters to the session
// test, which calls them in turn for one player: the Facebook binding has to come before asklife,
// because asking without a binding is answered with status 3.
const char* const kSessionPaths[] = {
    "/user/iospush/create/v1.0",       "/friend/bind/facebook/v1.0",    "/ranking/level/friend/v1.0",
    "/ranking/upload/levelscore/v1.0", "/friend/asklife/v1.0",          "/friend/givelife/v1.0",
    "/friend/givelife/accept/v1.0",    "/friend/asklife/received/v1.0", "/friend/givelife/list/v1.0",
};

// The set drops duplicates and order, so a caller that cares about repeated entries must check the
// size of the list as well. An entry without the key counts as 0.
std::set<uint32_t> uidsOf(const Json::Value& list, const char* key = "UID") {
    std::set<uint32_t> uids;
    for (const Json::Value& entry : list) uids.insert(entry[key].asUInt());
    return uids;
}

}  // namespace

using ProtocolTest = ServerFixture;

TEST_F(ProtocolTest, LoginCreatesAPlayerByDeviceAndAnswersEveryKey) {
    // The nickname is sent percent-encoded, so the plain apostrophe and blank expected below also
    // prove that the server decodes form values.
    Answer answer = loginAnswer("device-A", "Ann%27s%20Phone");
    EXPECT_EQ(answer.http, 200);
    EXPECT_EQ(answer.status(), 1u);
    EXPECT_TRUE(answer.json["RESULT"]["MSG"].isString());
    EXPECT_EQ(answer.json["SESSION_ID"].asString().size(), 64u);
    EXPECT_EQ(answer.json["SYS_LIFETIME_CONF"].asUInt(), 600u);
    const Json::Value& user = answer.json["USER_GAMEINFO"];
    EXPECT_GT(user["UID"].asUInt(), 0u);
    EXPECT_EQ(user["NICKNAME"].asString(), "Ann's Phone");
    EXPECT_EQ(user["AID"].asUInt(), 1u);
    EXPECT_EQ(answer.json["SYS_CHARTBOOST_CONF"]["STAND_ALONE_NUM"].asUInt(), 1u);
    EXPECT_DOUBLE_EQ(answer.json["SYS_CHARTBOOST_CONF"]["STAND_ALONE_TIME"].asDouble(), 1.0);
    const Json::Value& version = answer.json["SYS_APP_VERSION_INFO"];
    EXPECT_FALSE(version["NEED_UP"].asBool());
    EXPECT_FALSE(version["FUP"].asBool());
    EXPECT_TRUE(version["VERSION"].isString());
    EXPECT_TRUE(version["DL_URL"].isString());
    EXPECT_EQ(version["DEVICE_TYPE"].asUInt(), 2u);

    // The device id alone decides who the player is: another nickname gives the same UID, but each
    // login hands out a fresh session.
    Player again = login("device-A", "Renamed");
    EXPECT_EQ(again.uid, user["UID"].asUInt());
    EXPECT_NE(again.session, answer.json["SESSION_ID"].asString());
    EXPECT_NE(login("device-B").uid, again.uid);
    // A device the game could only identify by its MAC address.
    Answer macOnly =
        post("/user/login/v1.0", "country=US&deviceid=&mac=00%3A11%3A22&nickname=x&" + common(Player()));
    EXPECT_EQ(macOnly.status(), 1u);
}

TEST_F(ProtocolTest, LoginTellsTheLifePeriodAndTheVersionsFromTheConfiguration) {
    gameserver::ServerConfig config;
    config.lifeSeconds = 900;
    config.latestVersion = "1.2.0";
    config.minimumVersion = "1.1.0";
    config.downloadUrl = "https://example.org/vexmoor.apk";
    config.chartboostSwitches = 3;
    restartServer(config);

    struct Case {
        const char* version;
        bool needUpdate;
        bool forceUpdate;
    };
    // With 1.1.0 as minimum and 1.2.0 as latest, 1.0 lies below both and is forced, 1.1.5 lies
    // between them and is only told of the update, and 1.2.0 needs nothing. 1.3 shows that a newer
    // version with fewer parts is not taken for an old one.
    const Case cases[] = {
        {"1.0", true, true}, {"1.1.5", true, false}, {"1.2.0", false, false}, {"1.3", false, false}};
    for (const Case& c : cases) {
        Answer answer = loginAnswer("device-A", "Phone", c.version);
        EXPECT_EQ(answer.json["SYS_LIFETIME_CONF"].asUInt(), 900u);
        EXPECT_EQ(answer.json["SYS_CHARTBOOST_CONF"]["STAND_ALONE_NUM"].asUInt(), 3u);
        const Json::Value& version = answer.json["SYS_APP_VERSION_INFO"];
        EXPECT_EQ(version["NEED_UP"].asBool(), c.needUpdate) << c.version;
        EXPECT_EQ(version["FUP"].asBool(), c.forceUpdate) << c.version;
        EXPECT_EQ(version["VERSION"].asString(), "1.2.0");
        EXPECT_EQ(version["DL_URL"].asString(), "https://example.org/vexmoor.apk");
    }
}

TEST_F(ProtocolTest, EveryOtherCallNeedsTheCurrentSession) {
    Player ann = login("device-A");
    Player bob = login("device-B");
    // The copy must be taken before the next login overwrites ann, or the old token would be lost.
    Player stale = ann;
    ann = login("device-A");  // a new login replaces the old session
    struct Case {
        const char* name;
        std::string common;
    };
    // Each case breaks one part of the pair of user and session. The stale token and Bob's token
    // were both really issued by the server, so they show that a token must be the current one of
    // the very user named beside it.
    const Case cases[] = {
        {"no session", "lang=en&devicetype=2&version=1.0"},
        {"empty session", "userid=" + std::to_string(ann.uid) + "&sessionid="},
        {"no user", "sessionid=" + ann.session},
        {"wrong token", "userid=" + std::to_string(ann.uid) + "&sessionid=" + std::string(64, 'a')},
        {"stale token", "userid=" + std::to_string(ann.uid) + "&sessionid=" + stale.session},
        {"someone else's token", "userid=" + std::to_string(ann.uid) + "&sessionid=" + bob.session},
        {"unknown user", "userid=999&sessionid=" + ann.session},
        {"user 0", "userid=0&sessionid=" + ann.session},
    };
    // One body carries the fields of all the paths together, so a refusal can't come from a
    // missing field.
    for (const char* path : kSessionPaths) {
        for (const Case& c : cases) {
            Answer answer =
                post(path, "lv=1001&page=0&score=10.000000&fuids=[]&fbuids=[]&token=t&" + c.common);
            EXPECT_NE(answer.status(), 1u) << path << ": " << c.name;
            EXPECT_EQ(answer.http, 401) << path << ": " << c.name;
        }
        // The counter-check: nearly the same body with a valid session succeeds on every path, so
        // the 401 answers above are due to the session. The Facebook fields are added here for the
        // binding call.
        EXPECT_EQ(call(ann, path,
                       "lv=1001&page=0&score=10.000000&fuids=[]&fbuids=[]&token=t&facebookuid=7"
                       "&accesstoken=x")
                      .status(),
                  1u)
            << path;
    }
}

TEST_F(ProtocolTest, SessionsExpire) {
    gameserver::ServerConfig config;
    config.sessionSeconds = 3600;
    restartServer(config);
    Player ann = login("device-A");
    // The clock counts milliseconds, so this is one second short of the 3600 second lifetime.
    now_ += 3599000;
    EXPECT_EQ(call(ann, "/friend/givelife/list/v1.0").status(), 1u);
    // Now exactly 3600 seconds have passed and the session is over, so the limit itself no longer
    // counts as valid. The successful call one second earlier did not extend the session either.
    now_ += 1000;
    EXPECT_EQ(call(ann, "/friend/givelife/list/v1.0").status(), 2u);
    EXPECT_EQ(call(login("device-A"), "/friend/givelife/list/v1.0").status(), 1u);
}

TEST_F(ProtocolTest, PushTokenIsStored) {
    Player ann = login("device-A");
    EXPECT_EQ(call(ann, "/user/iospush/create/v1.0", "token=abc123&deviceid=device-A").status(), 1u);
    EXPECT_EQ(storage_->begin()->userById(ann.uid)->deviceId, "device-A");
    // An empty token is refused with status 0, unlike the 2 of an expired session.
    EXPECT_EQ(call(ann, "/user/iospush/create/v1.0", "token=&deviceid=device-A").status(), 0u);
}

TEST_F(ProtocolTest, BindingFacebookLinksFriendsAndTellsWhoIsNew) {
    Player ann = login("device-A");
    // The gap between the two commas is an empty entry, which must not make the whole list
    // invalid.
    Answer first = bind(ann, 100, "[200,300,,400]", "Ann%20Lee");
    EXPECT_EQ(first.status(), 1u);
    EXPECT_TRUE(first.json["NEW_FRIENDS"].isArray());
    EXPECT_EQ(first.json["NEW_FRIENDS"].size(), 0u);  // none of them plays yet

    Player bob = login("device-B");
    Answer second = bind(bob, 200, "[]", "Bob");  // Bob's list is older than Ann's game
    // Bob's list is empty, so the link can only come from Ann's stored list, which names 200.
    // Friendship therefore works from either side, whoever binds first.
    ASSERT_EQ(second.json["NEW_FRIENDS"].size(), 1u);
    EXPECT_EQ(second.json["NEW_FRIENDS"][0]["UID"].asUInt(), ann.uid);
    // This is the name from Ann's binding, which has replaced the one from her login.
    EXPECT_EQ(second.json["NEW_FRIENDS"][0]["NICKNAME"].asString(), "Ann Lee");
    EXPECT_EQ(second.json["NEW_FRIENDS"][0]["AID"].asUInt(), 1u);

    // Binding again is harmless and names nobody new.
    EXPECT_EQ(bind(bob, 200, "[100]", "Bob").json["NEW_FRIENDS"].size(), 0u);
    // The Facebook name survives the next login with the device name.
    EXPECT_EQ(loginAnswer("device-A", "Pixel").json["USER_GAMEINFO"]["NICKNAME"].asString(), "Ann Lee");
}

TEST_F(ProtocolTest, BestScoresOnlyGoUp) {
    Player ann = facebookPlayer("device-A", 100, "[]");
    EXPECT_EQ(uploadScore(ann, 1001, "1234.000000").status(), 1u);
    // A lower score is not an error for the game: it is answered with 1, and the stored 1234
    // stays.
    EXPECT_EQ(uploadScore(ann, 1001, "1000.000000").status(), 1u);
    EXPECT_EQ(ranking(ann, 1001, 0).json["ME"]["COINSGEMS"].asUInt(), 1234u);
    // Scores are stored as whole numbers, and the half is rounded up: 2000.5 becomes 2001.
    EXPECT_EQ(uploadScore(ann, 1001, "2000.500000").status(), 1u);
    EXPECT_EQ(ranking(ann, 1001, 0).json["ME"]["COINSGEMS"].asUInt(), 2001u);
    // A level without a score still has a ME entry, with 0 points.
    EXPECT_EQ(ranking(ann, 1002, 0).json["ME"]["COINSGEMS"].asUInt(), 0u);
}

TEST_F(ProtocolTest, RankingShowsThePlayerAndFriendsInScoreOrderWithTies) {
    Player me = facebookPlayer("me", 1, "[2,3,4,5]", "Me");
    Player top = facebookPlayer("top", 2, "[1]", "Top");
    Player tieFirst = facebookPlayer("tie-first", 3, "[1]", "First");
    Player tieSecond = facebookPlayer("tie-second", 4, "[1]", "Second");
    // A friend who has no score on the level gets no row, which is why four rows are expected
    // below and not five.
    facebookPlayer("no-score", 5, "[1]");
    Player stranger = facebookPlayer("stranger", 6, "[]");
    uploadScore(tieFirst, 3005, "500.000000");
    // Without this step both equal scores would carry the same time, and the order of the two rows
    // would not be settled by who got there first.
    now_ += 10000;
    uploadScore(tieSecond, 3005, "500.000000");
    uploadScore(top, 3005, "900.000000");
    uploadScore(me, 3005, "100.000000");
    // The highest score of all belongs to nobody's friend. If it showed up in the ranking of me,
    // every rank below would shift by one.
    uploadScore(stranger, 3005, "5000.000000");

    Answer answer = ranking(me, 3005, 0);
    ASSERT_EQ(answer.status(), 1u);
    const Json::Value& rows = answer.json["RANK100"];
    ASSERT_EQ(rows.size(), 4u);
    struct Row {
        uint32_t uid;
        unsigned rank;
        unsigned score;
        uint64_t facebookUid;
    };
    // Equal scores share a rank and the next one skips: 900, 500, 500, 100 gives 1, 2, 2, 4.
    // Within the tie the earlier upload is listed first.
    const Row expected[] = {
        {top.uid, 1, 900, 2}, {tieFirst.uid, 2, 500, 3}, {tieSecond.uid, 2, 500, 4}, {me.uid, 4, 100, 1}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]["UID"].asUInt(), expected[i].uid) << i;
        EXPECT_EQ(rows[i]["USER_GAMEINFO"]["UID"].asUInt(), expected[i].uid) << i;
        EXPECT_EQ(rows[i]["RANK"].asUInt(), expected[i].rank) << i;
        EXPECT_EQ(rows[i]["COINSGEMS"].asUInt(), expected[i].score) << i;
        EXPECT_EQ(rows[i]["FACEBOOK_UID"].asUInt64(), expected[i].facebookUid) << i;
    }
    EXPECT_EQ(rows[0]["USER_GAMEINFO"]["NICKNAME"].asString(), "Top");
    EXPECT_EQ(answer.json["ME"]["RANK"].asUInt(), 4u);
    EXPECT_EQ(answer.json["ME"]["COINSGEMS"].asUInt(), 100u);
    EXPECT_FALSE(answer.json["HAS_MORE"].asBool());
    // With only four places filled, these thresholds don't exist. The keys are still read as
    // objects with 0 in them.
    for (const char* key : {"RANK200", "RANK300", "RANK500"}) {
        EXPECT_EQ(answer.json[key]["UID"].asUInt(), 0u) << key;
        EXPECT_EQ(answer.json[key]["COINSGEMS"].asUInt(), 0u) << key;
    }
    // The friend sees the same ranking; the stranger only his own score.
    EXPECT_EQ(ranking(top, 3005, 0).json["RANK100"].size(), 2u);  // top and me (top lists only me)
    EXPECT_EQ(uidsOf(ranking(stranger, 3005, 0).json["RANK100"]), std::set<uint32_t>{stranger.uid});
}

TEST_F(ProtocolTest, RankingPagesUntilHasMoreIsFalse) {
    gameserver::ServerConfig config;
    config.rankingPageSize = 2;
    restartServer(config);
    Player me = facebookPlayer("me", 1, "[2,3,4,5]");
    uploadScore(me, 1001, "50.000000");
    for (uint64_t id = 2; id <= 5; ++id) {
        // These players have empty lists, so it is the list of me that makes them friends.
        Player friendPlayer = facebookPlayer("friend" + std::to_string(id), id, "[]");
        uploadScore(friendPlayer, 1001, std::to_string(id * 100) + ".000000");
    }
    std::vector<unsigned> scores;
    std::vector<bool> more;
    // Five scores at two per page give 500 and 400, then 300 and 200, then 50 alone, then an empty
    // page. Asking past the end is allowed and simply brings no rows.
    for (unsigned page = 0; page < 4; ++page) {
        Answer answer = ranking(me, 1001, page);
        for (const Json::Value& row : answer.json["RANK100"]) scores.push_back(row["COINSGEMS"].asUInt());
        more.push_back(answer.json["HAS_MORE"].asBool());
        // The player's own rank covers the whole ranking and not the page, so it is 5 even on
        // pages where his row is missing.
        EXPECT_EQ(answer.json["ME"]["RANK"].asUInt(), 5u);
    }
    EXPECT_EQ(scores, (std::vector<unsigned>{500, 400, 300, 200, 50}));
    EXPECT_EQ(more, (std::vector<bool>{true, true, false, false}));
}

TEST_F(ProtocolTest, RankingThresholdsAreTheScoresAtPlaces200300And500) {
    // 520 friends with scores 1..520, written straight into the store to keep the test quick.
    Player me = facebookPlayer("me", 1, "[]");
    {
        // The block ends the life of the transaction before the first request to the server that
        // follows it.
        auto tx = storage_->begin();
        std::vector<uint64_t> friends;
        for (uint32_t i = 1; i <= 520; ++i) {
            uint32_t uid = tx->createUser("friend" + std::to_string(i), "F", "US", 1);
            tx->bindFacebook(uid, 1000 + i, "", 0, false, 1);
            // Friend i scores i points, so the score at place p is 521 - p, which the expected
            // thresholds rely on.
            tx->setBestScore(uid, 2010, i, 1);
            friends.push_back(1000 + i);
        }
        tx->setFacebookFriends(me.uid, friends);
        tx->commit();
    }
    // Ten points tie with friend 10, far below place 500, so the thresholds don't move.
    uploadScore(me, 2010, "10.000000");
    Answer answer = ranking(me, 2010, 0);
    // Place 200 holds 521 - 200 = 321, and likewise 221 for place 300 and 21 for place 500.
    EXPECT_EQ(answer.json["RANK200"]["COINSGEMS"].asUInt(), 321u);
    EXPECT_EQ(answer.json["RANK300"]["COINSGEMS"].asUInt(), 221u);
    EXPECT_EQ(answer.json["RANK500"]["COINSGEMS"].asUInt(), 21u);
    EXPECT_GT(answer.json["RANK200"]["UID"].asUInt(), 0u);
    // The 510 friends with 11 to 520 points are ahead, so the shared rank of the two players with
    // 10 is 511.
    EXPECT_EQ(answer.json["ME"]["RANK"].asUInt(), 511u);
    // A page takes 20 of the 521 rows here.
    EXPECT_EQ(answer.json["RANK100"].size(), 20u);
    EXPECT_TRUE(answer.json["HAS_MORE"].asBool());
}

TEST_F(ProtocolTest, LivesAreAskedGivenOnlyToAskersAndAccepted) {
    Player ann = facebookPlayer("ann", 100, "[200,300]", "Ann");
    Player bob = facebookPlayer("bob", 200, "[100]", "Bob");
    Player cid = facebookPlayer("cid", 300, "[100]", "Cid");
    Player eve = facebookPlayer("eve", 500, "[]", "Eve");  // nobody's friend

    // Ann asks Bob, a Facebook friend who does not play, and Eve, who is no friend.
    EXPECT_EQ(call(ann, "/friend/asklife/v1.0", "fbuids=[\"200\",\"999\",\"500\"]").status(), 1u);
    Answer asked = call(bob, "/friend/asklife/received/v1.0");
    // The call above was answered with 1 although two of its three ids lead to no request.
    // Unusable ids are passed over, and the rest still counts.
    ASSERT_EQ(asked.json["FRIENDS"].size(), 1u);
    const Json::Value& asker = asked.json["FRIENDS"][0];
    EXPECT_EQ(asker["UID"].asUInt(), ann.uid);
    EXPECT_EQ(asker["NICKNAME"].asString(), "Ann");
    EXPECT_EQ(asker["AID"].asUInt(), 1u);
    EXPECT_EQ(asker["FACEBOOK_UID"].asUInt64(), 100u);
    EXPECT_EQ(call(eve, "/friend/asklife/received/v1.0").json["FRIENDS"].size(), 0u);

    // Only Bob was asked: Cid may not give, Bob may, once.
    EXPECT_EQ(call(cid, "/friend/givelife/v1.0", "fuids=[" + std::to_string(ann.uid) + "]\n").status(), 3u);
    EXPECT_EQ(call(bob, "/friend/givelife/v1.0", "fuids=[" + std::to_string(ann.uid) + "]\n").status(), 1u);
    // Giving uses up the request: it leaves Bob's list, and a second gift to Ann is refused like
    // one that was never asked for.
    EXPECT_EQ(call(bob, "/friend/asklife/received/v1.0").json["FRIENDS"].size(), 0u);
    EXPECT_EQ(call(bob, "/friend/givelife/v1.0", "fuids=[" + std::to_string(ann.uid) + "]\n").status(), 3u);

    Answer given = call(ann, "/friend/givelife/list/v1.0");
    ASSERT_EQ(given.json["FRIENDS"].size(), 1u);
    EXPECT_EQ(given.json["FRIENDS"][0]["UID"].asUInt(), bob.uid);
    EXPECT_EQ(given.json["FRIENDS"][0]["FACEBOOK_UID"].asUInt64(), 200u);

    // Bob stands twice in the list, while only one life is waiting. SUCCESS counts lives accepted
    // and not ids sent, so 1 is expected.
    std::string fromBob = "fuids=[" + std::to_string(bob.uid) + "," + std::to_string(bob.uid) + "]\n";
    Answer accepted = call(ann, "/friend/givelife/accept/v1.0", fromBob);
    EXPECT_EQ(accepted.status(), 1u);
    EXPECT_EQ(accepted.json["SUCCESS"].asUInt(), 1u);
    // Accepting uses up the gift, so a repeated call is harmless and reports 0.
    EXPECT_EQ(call(ann, "/friend/givelife/accept/v1.0", fromBob).json["SUCCESS"].asUInt(), 0u);
    EXPECT_EQ(call(ann, "/friend/givelife/list/v1.0").json["FRIENDS"].size(), 0u);
    EXPECT_EQ(call(ann, "/friend/givelife/accept/v1.0", "fuids=[]\n").json["SUCCESS"].asUInt(), 0u);
}

TEST_F(ProtocolTest, AskingNeedsAFacebookBinding) {
    Player ann = login("ann");
    Answer answer = call(ann, "/friend/asklife/v1.0", "fbuids=[200]");
    // The session is valid here, so the refusal is status 3 with HTTP 403 and not the 401 of a bad
    // session.
    EXPECT_EQ(answer.status(), 3u);
    EXPECT_EQ(answer.http, 403);
}

TEST_F(ProtocolTest, ListsShowEveryAskerAndGiverOnce) {
    Player ann = facebookPlayer("ann", 100, "[200,300]");
    Player bob = facebookPlayer("bob", 200, "[]");
    Player cid = facebookPlayer("cid", 300, "[]");
    // Bob's own list is empty; Ann's list naming 200 is enough to let him ask her.
    call(bob, "/friend/asklife/v1.0", "fbuids=[100]");
    now_ += 1000;
    call(cid, "/friend/asklife/v1.0", "fbuids=[100]");
    call(bob, "/friend/asklife/v1.0", "fbuids=[100]");  // asking twice is one request
    Answer requests = call(ann, "/friend/asklife/received/v1.0");
    // Compared as a set, because the test does not fix an order. The size check after it is what
    // catches Bob appearing twice.
    EXPECT_EQ(uidsOf(requests.json["FRIENDS"]), (std::set<uint32_t>{bob.uid, cid.uid}));
    EXPECT_EQ(requests.json["FRIENDS"].size(), 2u);

    // 424242 never asked, but the two real askers make the call a success. Status 3 came when no
    // id in the list had an open request.
    Answer given = call(ann, "/friend/givelife/v1.0",
                        "fuids=[" + std::to_string(bob.uid) + "," + std::to_string(cid.uid) + ",424242]\n");
    EXPECT_EQ(given.status(), 1u);
    EXPECT_EQ(call(bob, "/friend/givelife/list/v1.0").json["FRIENDS"].size(), 1u);
    EXPECT_EQ(call(cid, "/friend/givelife/accept/v1.0", "fuids=[" + std::to_string(ann.uid) + "]")
                  .json["SUCCESS"]
                  .asUInt(),
              1u);
}

TEST_F(ProtocolTest, PlayersPlayAtTheSameTime) {
    const int kPlayers = 8;
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i)
        players.push_back(facebookPlayer("device" + std::to_string(i), 100 + i, "[100]"));
    std::vector<std::thread> threads;
    std::atomic<int> successes{0};
    for (int i = 0; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            // Each thread has its own client, so the requests really travel on separate
            // connections.
            httplib::Client client("127.0.0.1", port_);
            for (int round = 1; round <= 5; ++round) {
                std::string body =
                    "lv=1001&score=" + std::to_string(i * 10 + round) + ".000000&" + common(players[i]);
                httplib::Result result =
                    client.Post("/ranking/upload/levelscore/v1.0", body, "application/x-www-form-urlencoded");
                // The result is empty when no answer came at all, so it must be tested before the
                // status is read. The threads only count; the checks wait until all have been
                // joined.
                if (result && result->status == 200) ++successes;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(successes, kPlayers * 5);
    Answer answer = ranking(players[0], 1001, 0);
    ASSERT_EQ(answer.json["RANK100"].size(), static_cast<unsigned>(kPlayers));
    // Player i ends with i * 10 + 5 as his best, so the last of the eight leads with 75.
    EXPECT_EQ(answer.json["RANK100"][0]["COINSGEMS"].asUInt(), (kPlayers - 1) * 10u + 5u);
}

TEST_F(ProtocolTest, StopsWhileAClientKeepsItsConnectionOpen) {
    httplib::Client client("127.0.0.1", port_);
    client.set_keep_alive(true);
    // This request leaves an open, idle connection behind. Any HTTP answer will do, as only the
    // transport is checked.
    ASSERT_TRUE(client.Post("/user/login/v1.0", "deviceid=d", "application/x-www-form-urlencoded"));
    // Must return although the client has not hung up; a server waiting for idle connections to
    // end would hold the test here.
    stopServer();
    EXPECT_FALSE(client.Post("/user/login/v1.0", "deviceid=d", "application/x-www-form-urlencoded"));
}
