// Two players, friends on Facebook, against one reference server: both bind Facebook and win a
// level, each sees the other in that level's ranking, one runs low on lives and asks, the other
// gives a life, and the first accepts it — all through the real game, server and event traces.
#include <gtest/gtest.h>

#include <fstream>

#include "BKDataGame.h"
#include "GameRun.h"
#include "ServerProcess.h"
#include "engine/io/FileUtils.h"
#include "supports/SHCacheManager.h"

namespace {

std::vector<std::string> tap(int frame, double x, double y) {
    char down[64], up[64];
    std::snprintf(down, sizeof down, "%d down %.2f %.2f", frame, x, y);
    std::snprintf(up, sizeof up, "%d up %.2f %.2f", frame + 2, x, y);
    return {down, up};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The lives kept in a player's encrypted record.
uint32_t livesIn(const std::string& dataDir) {
    engine::FileUtils::getInstance()->setWritablePath(dataDir);
    SHSupports::SHCacheManager::shareManager()->setCachePath(engine::FileUtils::getInstance()->getWritablePath());
    uint32_t lives = BKDataGame::load().lives;
    engine::FileUtils::getInstance()->reset();
    return lives;
}

TEST(TwoPlayers, FriendsRankEachOtherAndALifeGoesFromOneToTheOther) {
    GameRun alice, bob;
    std::ofstream(alice.path("server.json")) << "{}";
    ServerProcess server(alice.path("server.db"), alice.path("server.json"));
    ASSERT_FALSE(server.address().empty());
    auto as = [&](const char* who) {
        return std::vector<std::string>{"--server", server.address(), "--social",
                                        std::string(VEXMOOR_SOURCE_DIR "/content/social/") + who + ".json"};
    };

    // Both connect Facebook from the lobby, then win stage 1 level 2 through the menus.
    std::vector<std::string> play =
        tap(30, 351, 290) + tap(80, 110, 158) + tap(130, 170, 186) + tap(180, 362, 20) + tap(230, 362, 31);
    const std::vector<std::pair<double, double>> throws = GameRun::storedThrows("level001");
    ASSERT_FALSE(throws.empty());
    int frame = 390;
    for (const auto& t : throws) {
        play = play + tap(frame, t.first, t.second);
        frame += 200;
    }
    for (GameRun* player : {&alice, &bob}) {
        ASSERT_EQ(player->run(frame + 110, play, as(player == &alice ? "alice" : "bob")), 0);
        EXPECT_GE(player->find({"\"http\"", "/friend/bind/facebook/v1.0", "\"status\":1"}), 0);
        EXPECT_GE(player->find({"\"http\"", "/ranking/upload/levelscore/v1.0", "\"status\":1"}), 0);
    }

    // Each sees the other in the level's ranking, in score order.
    std::vector<std::string> openRanking = tap(30, 110, 158) + tap(80, 170, 186);
    for (GameRun* player : {&alice, &bob}) {
        ASSERT_EQ(player->run(150, openRanking, as(player == &alice ? "alice" : "bob")), 0);
        const char* other = player == &alice ? "\"name\":\"Bob\",\"score\":7000" : "\"name\":\"Alice\",\"score\":7000";
        EXPECT_GE(player->find({"\"ranking\"", "\"level\":1002", other, "\"name\":\"me\",\"score\":7000"}), 0);
    }

    // Alice starts six levels and leaves them (a life each), then asks her friends for lives.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(alice.run(3, {}, as("alice") + std::vector<std::string>{"--level", "1-1"}), 0);
    uint32_t before = livesIn(alice.path("data"));
    ASSERT_LT(before, 10u);
    ASSERT_EQ(alice.run(200, tap(30, 75, 290) + tap(80, 175, 95), as("alice")), 0);
    EXPECT_GE(alice.find({"\"dialog_open\"", "CNNoMoreLivesDlg"}), 0);
    EXPECT_GE(alice.find({"\"http\"", "/friend/asklife/v1.0", "\"status\":1"}), 0);

    // Bob's lobby shows the message, and he sends her a life.
    std::vector<std::string> exchange = tap(60, 351, 290) + tap(110, 307, 65);
    ASSERT_EQ(bob.run(200, exchange, as("bob")), 0);
    EXPECT_GE(bob.find({"\"notification\"", "NOTIFICATION_LIFEAS"}), 0);
    EXPECT_GE(bob.find({"\"dialog_open\"", "CNALivesDlg"}), 0);
    EXPECT_GE(bob.find({"\"http\"", "/friend/givelife/v1.0", "\"status\":1"}), 0);

    // Alice accepts it and has one life more.
    ASSERT_EQ(alice.run(200, exchange, as("alice")), 0);
    EXPECT_GE(alice.find({"\"http\"", "/friend/givelife/accept/v1.0", "\"status\":1"}), 0);
    EXPECT_EQ(livesIn(alice.path("data")), before + 1);
}

}  // namespace
