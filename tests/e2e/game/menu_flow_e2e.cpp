// The menus as a player goes through them: loading, lobby, a stage, the ranking, the shop, a level.
#include <gtest/gtest.h>

#include <fstream>

#include "GameRun.h"

namespace {

// A tap at a window point (480 x 320 window, origin lower left) on frame f.
std::vector<std::string> tap(int frame, int x, int y) {
    return {std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y),
            std::to_string(frame + 2) + " up " + std::to_string(x) + " " + std::to_string(y)};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MenuFlow, FromTheLobbyThroughTheRankingAndTheShopIntoALevel) {
    GameRun game;
    // Stage 1 in the lobby, level 1 in the stage, Start in the ranking (first play), Start in the
    // shop; the heart flies for 1.8 s before the level is pushed.
    std::vector<std::string> script =
        tap(30, 110, 158) + tap(80, 100, 204) + tap(130, 362, 43) + tap(180, 362, 31);
    ASSERT_EQ(game.run(330, script), 0);
    int lobby = game.find({"\"type\":\"scene\"", "CNLobbyScene"});
    ASSERT_GE(lobby, 0);
    int stage = game.find({"\"dialog_open\"", "CNSelectStageLayer"}, lobby);
    ASSERT_GE(stage, 0);
    int ranking = game.find({"\"dialog_open\"", "CNRankScene"}, stage);
    ASSERT_GE(ranking, 0);
    int shop = game.find({"\"dialog_open\"", "CNShopScene"}, ranking);
    ASSERT_GE(shop, 0);
    EXPECT_GE(game.find({"\"dialog_close\"", "CNShopScene"}, shop), 0);
    EXPECT_GE(game.find({"\"type\":\"scene\""}, shop + 1), 0);
}

std::vector<std::string> touch(int frame, double x, double y) {
    char down[64], up[64];
    std::snprintf(down, sizeof down, "%d down %.2f %.2f", frame, x, y);
    std::snprintf(up, sizeof up, "%d up %.2f %.2f", frame + 1, x, y);
    return {down, up};
}

TEST(MenuFlow, AScriptedPlayWinsALevelAndNextLeadsThroughTheRankingToTheFollowingLevel) {
    std::vector<std::pair<double, double>> throws = GameRun::storedThrows("level001");
    ASSERT_FALSE(throws.empty());
    GameRun game;
    // Stage 1, its level 2, the ranking's Start, the shop's Start; the level comes at about 290.
    std::vector<std::string> script =
        tap(30, 110, 158) + tap(80, 170, 204) + tap(130, 362, 43) + tap(180, 362, 31);
    int frame = 340;
    for (const auto& t : throws) {
        script = script + touch(frame, t.first, t.second);
        frame += 200;
    }
    // The win panel's Next, then the next level's ranking Start and shop Start.
    int next = frame + 300;
    script = script + tap(next, 300, 74) + tap(next + 50, 362, 43) + tap(next + 100, 362, 31);
    ASSERT_EQ(game.run(next + 260, script), 0);
    int level = game.find({"\"type\":\"scene\"", "LevelScene"});
    ASSERT_GE(level, 0);
    int won = game.find({"\"sound\"", "bg_win1.mp3"}, level);
    ASSERT_GE(won, 0);
    int ranking = game.find({"\"dialog_open\"", "CNRankScene"}, won);
    ASSERT_GE(ranking, 0);
    EXPECT_GE(game.find({"\"type\":\"scene\"", "LevelScene"}, ranking), 0);
    std::ifstream store(game.path("data/UserDefault.xml"));
    std::string xml((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(xml.find("<entry key=\"level001Star\">3</entry>"), std::string::npos);
    EXPECT_NE(xml.find("<entry key=\"level002IsFirstPlay\">false</entry>"), std::string::npos);
}

TEST(MenuFlow, ASwipeOverAStageButtonOpensNothing) {
    GameRun game;
    std::vector<std::string> script = {"30 down 170 158", "31 move 150 158", "32 move 130 158",
                                       "33 move 110 158", "34 up 110 158"};
    ASSERT_EQ(game.run(90, script), 0);
    EXPECT_EQ(game.find({"\"dialog_open\"", "CNSelectStageLayer"}), -1);
}

TEST(MenuFlow, SettingsPersistAcrossARestart) {
    GameRun game;
    // The settings button sits right of the Facebook button in the top bar; the music track is
    // the upper switch of the dialog.
    std::vector<std::string> script = tap(30, 446, 290) + tap(80, 230, 205);
    ASSERT_EQ(game.run(120, script), 0);
    ASSERT_GE(game.find({"\"dialog_open\"", "CNSettingDlg"}), 0);
    ASSERT_EQ(game.run(60, {}), 0);
    // At the next launch the music starts silent.
    EXPECT_GE(game.find({"\"music\"", "bg_home.mp3", "\"volume\":0"}), 0);
}

}  // namespace
