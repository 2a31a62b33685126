// Nobody takes another player's name: Facebook bindings are checked with the provider, and scores
// no level can give are refused.
#include <algorithm>
#include <thread>
#include <vector>

#include "FakeFacebook.h"
#include "GraphFacebookVerifier.h"
#include "ServerFixture.h"

namespace {

// Runs the server with a real verifier that asks the fake provider, so a bind request goes through
// the whole token check.
class IdentityTest : public ServerFixture {
protected:
    void SetUp() override {
        // Two tokens belong to account 100 of this application, one of them no longer valid. The
        // token of application 7777 names account 100 as well, so only its application id can give
        // it away. The map is filled before the server starts, because the provider reads it
        // without a lock.
        facebook_.tokens["alice-token"] = {FakeFacebook::kAppId, "100"};
        facebook_.tokens["alice-expired"] = {FakeFacebook::kAppId, "100", false};
        facebook_.tokens["bob-token"] = {FakeFacebook::kAppId, "200"};
        facebook_.tokens["other-app-token"] = {"7777", "100"};
        startServer(gameserver::ServerConfig(), &verifier_);
    }

    Answer bindWithToken(const Player& player, uint64_t facebookUid, const std::string& token,
                         const std::string& friends, const std::string& name) {
        // The token and the name go into the body unencoded, so they must not contain "&", "%" or
        // "+". The friends are passed as a bracketed list such as "[200]".
        return call(player, "/friend/bind/facebook/v1.0",
                    "facebookuid=" + std::to_string(facebookUid) + "&accesstoken=" + token +
                        "&expirationdate=1767225600.000000&fbuids=" + friends + "&nickname=" + name);
    }

    FakeFacebook facebook_;
    // Must stay below facebook_: members are built in the order they are declared, and url() needs
    // the port that the fake provider has bound by then.
    gameserver::GraphFacebookVerifier verifier_{facebook_.url(), FakeFacebook::kAppId,
                                                FakeFacebook::kAppSecret, 3};
};

}  // namespace

TEST_F(IdentityTest, ASecondDeviceCannotTakeAVerifiedPlayersFacebookId) {
    Player alice = login("alice-phone");
    Player bob = login("bob-phone");
    ASSERT_EQ(bindWithToken(alice, 100, "alice-token", "[200]", "Alice").status(), 1u);
    ASSERT_EQ(bindWithToken(bob, 200, "bob-token", "[100]", "Bob").status(), 1u);
    ASSERT_EQ(uploadScore(alice, 1001, "1000.000000").status(), 1u);
    Answer before = ranking(bob, 1001, 0);

    Player thief = login("thief-phone");
    std::string manyFriends = "[";
    // Builds the ids 900001 to 905000, each followed by a comma. The last comma then becomes the
    // closing bracket.
    for (int i = 1; i <= 5000; ++i) manyFriends += std::to_string(900000 + i) + ",";
    manyFriends.back() = ']';
    struct Case {
        const char* name;
        std::string token;
        unsigned status;
        int http;
    };
    // A token that proves nothing gives status 3 with 403, while a provider that cannot answer
    // gives 4 with 503, so a client can tell a refusal from a passing trouble. The last case
    // passes the provider's check, so its refusal comes from the existing binding alone.
    const Case cases[] = {
        {"an invented token", "made-up", 3, 403},
        {"Alice's expired token", "alice-expired", 3, 403},
        {"a token of another account", "bob-token", 3, 403},
        {"a token of another application", "other-app-token", 3, 403},
        {"the provider in trouble", "provider-trouble", 4, 503},
        {"Alice's own valid token", "alice-token", 3, 403},  // a verified binding never moves
    };
    for (const Case& c : cases) {
        Answer answer = bindWithToken(thief, 100, c.token, manyFriends, "Alice");
        EXPECT_EQ(answer.status(), c.status) << c.name;
        EXPECT_EQ(answer.http, c.http) << c.name;
    }

    // Nothing changed: Alice keeps her id and her friend, the thief has neither, Bob's ranking is
    // the one it was.
    {
        // The block ends the read before the next requests are sent.
        auto store = storage_->beginRead();
        EXPECT_EQ(store->userByFacebookId(100)->uid, alice.uid);
        EXPECT_TRUE(store->userByFacebookId(100)->facebookVerified);
        EXPECT_EQ(store->userById(thief.uid)->facebookUid, 0u);
        ASSERT_EQ(store->friendsOf(alice.uid).size(), 1u);
        EXPECT_EQ(store->friendsOf(alice.uid)[0].uid, bob.uid);
    }
    EXPECT_EQ(ranking(bob, 1001, 0).json, before.json);
    EXPECT_EQ(call(thief, "/friend/asklife/v1.0", "fbuids=[200]").status(), 3u);

    // Neither the tokens nor the application's secret reach the log.
    stopServer();
    for (const char* secret : {"alice-token", "made-up", FakeFacebook::kAppSecret}) {
        EXPECT_EQ(log_.str().find(secret), std::string::npos) << secret;
    }
}

TEST_F(IdentityTest, ASlowProviderHoldsOnlyAFewRequestThreads) {
    const int kHeld = gameserver::GameService::kMaxVerifications;
    std::vector<Player> players;
    // Logs in one player more than can be verified at once: the first kHeld fill the slots, and
    // the last one makes the bind that is turned away.
    for (int i = 0; i <= kHeld; ++i) players.push_back(login("phone-" + std::to_string(i)));
    std::vector<std::thread> binds;
    // 99 stands for a thread that stored nothing and 98 for a request without an answer, so
    // neither can pass for one of the expected statuses 1 and 3. Each thread writes only its own
    // element, so no lock is needed.
    std::vector<unsigned> statuses(kHeld, 99);
    for (int i = 0; i < kHeld; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        binds.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port_);
            httplib::Result result = client.Post(
                "/friend/bind/facebook/v1.0",
                "facebookuid=100&accesstoken=slow-token&fbuids=[]&" + common(players[static_cast<size_t>(i)]),
                "application/x-www-form-urlencoded");
            statuses[static_cast<size_t>(i)] = result ? parse(result).status() : 98;
        });
    }
    // Only when all kHeld checks are blocked at the provider are the slots known to be full.
    // Without this wait the next bind could find one free and be verified.
    ASSERT_TRUE(facebook_.waitForHeld(kHeld, 10));
    // One more binding is answered at once instead of waiting for a thread; other requests go on.
    Answer refused = bindWithToken(players.back(), 100, "alice-token", "[]", "Alice");
    // "alice-token" is not held by the provider and would be confirmed at once, so this refusal
    // comes from the limit and not from the token.
    EXPECT_EQ(refused.status(), 4u) << refused.json.toStyledString() << log_.str();
    EXPECT_EQ(refused.http, 503);
    EXPECT_EQ(ranking(players.back(), 1001, 0).status(), 1u);
    // The held checks now continue as "alice-token", so each of them proves account 100, but for a
    // different player.
    facebook_.openGate();
    // The joins must come before the counting, as the threads are still writing their statuses
    // until then.
    for (std::thread& bind : binds) bind.join();
    // The first proof wins; the others find the id bound to somebody else.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1u), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 3u), kHeld - 1);
}

TEST_F(IdentityTest, WithoutAVerifierAClaimMovesAnUnverifiedIdButNeverAVerifiedOne) {
    Player alice = login("alice-phone");
    ASSERT_EQ(bindWithToken(alice, 100, "alice-token", "[]", "Alice").status(), 1u);
    stopServer();
    // Alice's binding was verified before this restart and is kept in the store. From here on
    // tokens are not checked, so "anything" will do.
    startServer(gameserver::ServerConfig());  // the desktop default: no verifier

    Player carol = login("carol-phone");
    EXPECT_EQ(bindWithToken(carol, 300, "anything", "[]", "Carol").status(), 1u);  // a claim, believed
    Player carolsTablet = login("carol-tablet");
    EXPECT_EQ(bindWithToken(carolsTablet, 300, "anything", "[]", "Carol").status(),
              1u);  // moves, as claims do
    Player thief = login("thief-phone");
    // The id 100 was verified earlier, so an unchecked claim cannot move it, even though this
    // server has no verifier.
    EXPECT_EQ(bindWithToken(thief, 100, "anything", "[]", "Alice").status(), 3u);

    auto store = storage_->beginRead();
    EXPECT_EQ(store->userByFacebookId(300)->uid, carolsTablet.uid);
    // The binding is stored as unverified, which is why the tablet could take the id over from the
    // phone.
    EXPECT_FALSE(store->userByFacebookId(300)->facebookVerified);
    EXPECT_EQ(store->userByFacebookId(100)->uid, alice.uid);
}

TEST_F(IdentityTest, ScoresAboveWhatTheLevelCanGiveAreRefused) {
    Player alice = login("alice-phone");
    // A level with one enemy, two companions and three weapons.
    gameserver::ServerConfig config;
    // The sum is 3000 + 4000 + 3000 = 10000, so 10000 is the highest score accepted below and
    // 10001 is already refused.
    config.levelMaximums = {{1001, 3000 + 2 * 2000 + 3 * 1000}};
    // Alice logged in before the restart and goes on with the same session after it.
    restartServer(config);
    struct Case {
        unsigned lv;
        const char* score;
        unsigned status;
    };
    // 4294967295 is the largest 32-bit unsigned number. Level 1002 has no entry in the configured
    // maximums, which means a refusal and not a level without a limit.
    const Case cases[] = {
        {1001, "10000.000000", 1},
        {1001, "10001.000000", 0},
        {1001, "4294967295.000000", 0},
        {1002, "100.000000", 0},  // no such level
    };
    for (const Case& c : cases) {
        Answer answer = uploadScore(alice, c.lv, c.score);
        EXPECT_EQ(answer.status(), c.status) << c.lv << " " << c.score;
        if (c.status == 0) {
            // A level without an entry is reported in the same way as a score that is too high: as
            // an invalid score field.
            EXPECT_EQ(answer.http, 400);
            EXPECT_EQ(answer.json["RESULT"]["MSG"].asString(), "invalid field: score");
        }
    }
    // The first score is still the one on record, so none of the refused uploads replaced it.
    EXPECT_EQ(ranking(alice, 1001, 0).json["ME"]["COINSGEMS"].asUInt(), 10000u);
}
