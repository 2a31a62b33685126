// The loading scene against a real server that offers or forces an update, and against one that
// takes the connection and never answers.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>

#include "GameRun.h"
#include "LoopbackPorts.h"
#include "ServerProcess.h"

namespace {

std::vector<std::string> tap(int frame, int x, int y) {
    return {std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y),
            std::to_string(frame + 2) + " up " + std::to_string(x) + " " + std::to_string(y)};
}

class UpdateE2E : public ::testing::TestWithParam<bool> {};

TEST_P(UpdateE2E, OptionalUpdatesLetThePlayerInForcedOnesNever) {
    bool forced = GetParam();
    GameRun game;
    std::ofstream(game.path("server.json"))
        << R"({"app_version": {"latest": "9.0.0", "minimum": ")" << (forced ? "9.0.0" : "1.0.0")
        << R"(", "download_url": "https://vexmoor.example/get"}})";
    ServerProcess server(game.path("server.db"), game.path("server.json"));
    ASSERT_FALSE(server.address().empty());
    // OK of the update dialog: alone in the middle (forced) or right of Cancel (optional).
    std::vector<std::string> script = forced ? tap(30, 230, 90) : tap(30, 290, 90);
    ASSERT_EQ(game.run(120, script, {"--server", server.address()}), 0);
    ASSERT_GE(game.find({"\"http\"", "/user/login/v1.0", "\"status\":1"}), 0);
    EXPECT_GE(game.find({"\"dialog_open\"", "CNDlgLayer"}), 0);
    EXPECT_GE(game.find({"\"platform\"", "openURL", "https://vexmoor.example/get"}), 0);
    int lobby = game.find({"\"type\":\"scene\"", "CNLobbyScene"});
    if (forced) {
        EXPECT_EQ(lobby, -1);
        // The dialog is shown again after OK.
        int first = game.find({"\"dialog_open\"", "CNDlgLayer"});
        EXPECT_GE(game.find({"\"dialog_open\"", "CNDlgLayer"}, first + 1), 0);
    } else {
        EXPECT_GE(lobby, 0);
    }
}

// The frame of trace line `line`, or -1.
int frameOf(const GameRun& game, int line) {
    if (line < 0) return -1;
    Json::Value event;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(game.events()[line]);
    if (!Json::parseFromStream(builder, in, &event, &errors)) return -1;
    return event["frame"].asInt();
}

TEST(SilentServerE2E, TheLobbyComesAfterFiveSecondsAndWorksWhileTheLoginHangs) {
    LoopbackPorts::SilentServer silent;
    ASSERT_TRUE(silent.ok());
    GameRun game;
    // The back key while waiting, then stage 1 in the lobby.
    std::vector<std::string> script = {"100 back"};
    for (const std::string& line : tap(340, 110, 158)) script.push_back(line);
    ASSERT_EQ(game.run(400, script, {"--server", silent.base()}), 0);
    EXPECT_GE(game.find({"\"platform\"", "showExitConfirmDlg"}), 0);
    const int lobby = game.find({"\"type\":\"scene\"", "CNLobbyScene"});
    ASSERT_GE(lobby, 0);
    // 5 s at 60 frames a second, and a frame or two for the scene to take over.
    EXPECT_GE(frameOf(game, lobby), 295);
    EXPECT_LE(frameOf(game, lobby), 305);
    // No answer came, none was made up.
    EXPECT_EQ(game.find({"\"http\"", "/user/login/v1.0"}), -1);
    EXPECT_GE(game.find({"\"dialog_open\"", "CNSelectStageLayer"}, lobby), 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, UpdateE2E, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Forced" : "Optional";
                         });

}  // namespace
