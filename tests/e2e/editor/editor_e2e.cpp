// The level editor driven through input scripts in the real game: a level built from an empty
// field, played and won, saved and opened again; a shipped level saved byte for byte; ten steps
// undone and redone; a file that is no level left untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Editor/CNEditorLevel.h"
#include "e2e/game/GameRun.h"
#include "ReadFile.h"

namespace {

using testfiles::readFile;

// Window points of the editor at 480x320: the tool bar, the palette's tabs and first cell.
const char* const kElements = "26 309";
const char* const kPlay = "312 309";
const char* const kProve = "360 309";

std::vector<std::string> tap(int frame, const std::string& at) {
    return {std::to_string(frame) + " down " + at + " mouse", std::to_string(frame) + " up " + at + " mouse"};
}

std::vector<std::string> dragFromPalette(int frame, const std::string& tab, const std::string& to) {
    std::vector<std::string> lines = tap(frame, kElements);
    for (const std::string& line : tap(frame + 2, tab)) lines.push_back(line);
    lines.push_back(std::to_string(frame + 4) + " down 30 219 mouse");
    lines.push_back(std::to_string(frame + 5) + " move 200 150 mouse");
    lines.push_back(std::to_string(frame + 6) + " move " + to + " mouse");
    lines.push_back(std::to_string(frame + 7) + " up " + to + " mouse");
    return lines;
}

void append(std::vector<std::string>& script, const std::vector<std::string>& more) {
    script.insert(script.end(), more.begin(), more.end());
}

// A copy of a first level of stage 1 in the shipped format (kept as a fixture, so the shipped
// level can change): a character at (48, 70) and one cage at (433, 216).
std::string copyOfLevel000(const GameRun& run) {
    const std::string copy = run.path("level000.plist");
    std::filesystem::copy_file(std::string(VEXMOOR_FIXTURES_DIR) + "/levels/editor/level000.plist", copy);
    return copy;
}

TEST(EditorE2E, ALevelBuiltFromNothingIsPlayedWonSavedAndOpenedAgain) {
    GameRun run;
    std::vector<std::string> script;
    append(script, dragFromPalette(5, "105 290", "300 100"));   // glass pane (tab Glass)
    append(script, dragFromPalette(15, "147 274", "400 100"));  // cage behind it (tab Cages)
    append(script, dragFromPalette(25, "21 290", "60 100"));    // the character (tab Hero)
    append(script, tap(35, kElements));
    append(script, tap(37, "105 258"));  // tab Weapons
    append(script, tap(39, "30 219"));   // a dart
    append(script, tap(41, "30 219"));   // and another
    append(script, tap(43, kElements));
    append(script, tap(45, kPlay));
    append(script, {"80 down 400 100 mouse", "82 up 400 100 mouse"});
    script.push_back("400 key ctrl+s");
    append(script, tap(402, kProve));
    ASSERT_EQ(run.run(410, script, {"--editor"}), 0);
    const int won = run.find({"\"notification\"", "practice.won"});
    EXPECT_GE(won, 0);
    EXPECT_GE(run.find({"\"scene\"", "EditorScene"}, won > 0 ? won : 0), 0)
        << "back in the editor after play";
    EXPECT_GE(run.find({"editor.saved"}), 0);

    const std::string saved = run.path("data/levels/mylevel01.plist");
    CNEditorLevel level;
    std::string error;
    ASSERT_TRUE(level.load(saved, &error)) << error;
    const std::vector<CNEditorLevel::Element> expected = {
        {"0300", 300, 100, 0}, {"050", 400, 100, 0}, {"01", 60, 100, 0}, {"020", 0, 0, 0}, {"020", 0, 0, 0}};
    EXPECT_EQ(level.elements(), expected);
    // Proven: the solver's play is stored beside the level with its stage.
    EXPECT_GE(run.find({"prove.solvable"}), 0);
    const std::string sidecar = readFile(run.path("data/levels/mylevel01.json"));
    EXPECT_NE(sidecar.find("\"stage\" : 1"), std::string::npos) << sidecar;
    EXPECT_NE(sidecar.find("\"throws\""), std::string::npos) << sidecar;

    // Opened again and saved, it finds the same elements and keeps every byte.
    const std::string bytes = readFile(saved);
    GameRun again;
    ASSERT_EQ(again.run(10, {"5 key ctrl+s"}, {"--editor", saved}), 0);
    EXPECT_GE(again.find({"editor.saved"}), 0);
    EXPECT_EQ(readFile(saved), bytes);
}

Json::Value readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Json::Value root;
    Json::CharReaderBuilder reader;
    std::string errors;
    Json::parseFromStream(reader, in, &root, &errors);
    return root;
}

// The thresholds' button beside the weapon list, its panel's arrow to the next slot and its two
// marks.
const char* const kStars = "235 17";
const char* const kNextSlot = "378 100";
const char* const kTwoStars = "247 72";
const char* const kThreeStars = "357 72";

std::vector<std::string> type(int frame, const std::string& digits) {
    std::vector<std::string> lines;
    for (char digit : digits) lines.push_back(std::to_string(frame++) + " key " + std::string(1, digit));
    return lines;
}

TEST(EditorE2E, CustomThresholdsAreProvenWithAndKeptBesideTheLevel) {
    GameRun run;
    // Not a shipped level's name: the level has a file beside it.
    const std::string mine = run.path("mine.plist");
    std::filesystem::copy_file(std::string(VEXMOOR_FIXTURES_DIR) + "/levels/editor/level000.plist", mine);
    // Freeing the one cage with the first of three darts scores 4000: two stars by these marks.
    std::vector<std::string> script = tap(5, kStars);
    append(script, tap(7, kTwoStars));
    append(script, type(9, "4000"));
    append(script, tap(14, kThreeStars));
    append(script, type(16, "9000"));
    script.push_back("21 key return");
    append(script, tap(23, kProve));
    ASSERT_EQ(run.run(30, script, {"--editor", mine}), 0);
    ASSERT_GE(run.find({"prove.solvable"}), 0);
    const Json::Value proven = readJson(run.path("mine.json"));
    const Json::Value marks = proven["thresholds"];
    ASSERT_TRUE(marks.isArray() && marks.size() == 2) << proven.toStyledString();
    EXPECT_EQ(marks[0].asInt(), 4000);
    EXPECT_EQ(marks[1].asInt(), 9000);
    EXPECT_EQ(proven["solution"]["thresholds"], marks);
    EXPECT_EQ(proven["solution"]["score"].asInt(), 4000);
    EXPECT_EQ(proven["solution"]["stars"].asInt(), 2);

    // Opened again the marks are read back and kept; the next slot's arrow goes from "Custom" to
    // stage 1's first level, then to its second.
    GameRun again;
    std::filesystem::copy_file(mine, again.path("mine.plist"));
    std::filesystem::copy_file(run.path("mine.json"), again.path("mine.json"));
    ASSERT_EQ(again.run(8, {"3 key ctrl+s"}, {"--editor", again.path("mine.plist")}), 0);
    EXPECT_EQ(readJson(again.path("mine.json"))["thresholds"], marks);
    std::vector<std::string> pick = tap(3, kStars);
    append(pick, tap(5, kNextSlot));
    append(pick, tap(7, kNextSlot));
    pick.push_back("9 key ctrl+s");
    ASSERT_EQ(again.run(12, pick, {"--editor", again.path("mine.plist")}), 0);
    const Json::Value slot = readJson(again.path("mine.json"));
    EXPECT_FALSE(slot.isMember("thresholds")) << slot.toStyledString();
    EXPECT_EQ(slot["level"].asInt(), 2);
}

TEST(EditorE2E, AShippedLevelOpenedAndSavedKeepsEveryByte) {
    GameRun run;
    const std::string copy = copyOfLevel000(run);
    const std::string before = readFile(copy);
    ASSERT_EQ(run.run(10, {"5 key ctrl+s"}, {"--editor", copy}), 0);
    EXPECT_GE(run.find({"editor.saved"}), 0);
    EXPECT_EQ(readFile(copy), before);
    // A shipped level's stage is its name; no file is put beside it.
    EXPECT_FALSE(std::filesystem::exists(run.path("level000.json")));
}

TEST(EditorE2E, TenStepsUndoneAndRedone) {
    for (bool redo : {false, true}) {
        GameRun run;
        const std::string copy = copyOfLevel000(run);
        const std::string before = readFile(copy);
        // The cage of level000 stands at (433, 216); ten nudges to the left, four points each.
        std::vector<std::string> script = tap(5, "433 216");
        int frame = 8;
        for (int i = 0; i < 10; ++i) script.push_back(std::to_string(frame++) + " key left");
        for (int i = 0; i < 10; ++i) script.push_back(std::to_string(frame++) + " key ctrl+z");
        if (redo)
            for (int i = 0; i < 10; ++i) script.push_back(std::to_string(frame++) + " key ctrl+shift+z");
        script.push_back(std::to_string(frame + 2) + " key ctrl+s");
        ASSERT_EQ(run.run(frame + 5, script, {"--editor", copy}), 0);
        ASSERT_GE(run.find({"editor.saved"}), 0);
        CNEditorLevel level;
        std::string error;
        ASSERT_TRUE(level.load(copy, &error)) << error;
        if (redo) {
            EXPECT_EQ(level.elements()[1].px, 433 - 40);
            EXPECT_EQ(level.elements()[1].py, 216);
        } else {
            EXPECT_EQ(readFile(copy), before);
        }
    }
}

TEST(EditorE2E, AFileThatIsNoLevelIsLeftAsItWas) {
    GameRun run;
    const std::string bad = run.path("broken.plist");
    std::ofstream(bad) << "<plist><dict><key>element</key><string>x</string></dict></plist>";
    const std::string before = readFile(bad);
    ASSERT_EQ(run.run(10, {"5 key ctrl+s"}, {"--editor", bad}), 0);
    EXPECT_EQ(readFile(bad), before);
    EXPECT_TRUE(std::filesystem::exists(run.path("data/levels/mylevel01.plist")));
}

TEST(EditorE2E, TheLobbysSecondPageOpensTheEditorAndBackReturns) {
    GameRun run;
    // The right arrow, then the editor button beside the locked slots; back leaves the editor.
    ASSERT_EQ(
        run.run(382, {"250 down 394 63", "250 up 394 63", "330 down 305 70", "330 up 305 70", "370 back"}),
        0);
    const int editor = run.find({"\"scene\"", "EditorScene"});
    ASSERT_GE(editor, 0);
    EXPECT_GE(run.find({"\"scene\"", "CNLobbyScene"}, editor), 0);
}

TEST(EditorE2E, PlayFileRunsAndTellsTheEnd) {
    GameRun run;
    const std::string copy = copyOfLevel000(run);
    // level000's cage at (433, 216) from the character at (48, 70): the stored solution's line.
    ASSERT_EQ(run.run(400, {"30 down 433 216 mouse", "32 up 433 216 mouse"}, {"--play", copy}), 0);
    EXPECT_GE(run.find({"practice.won"}), 0);
    EXPECT_EQ(run.find({"uploadScore"}), -1);
    const std::string defaults = readFile(run.path("data/UserDefault.xml"));
    EXPECT_NE(defaults.find("\"level000Score\">0<"), std::string::npos);
    EXPECT_NE(defaults.find("\"level000Star\">0<"), std::string::npos);
}

}  // namespace
