// The level runner as a program: its exit codes, its JSON and that the same arguments give the
// same bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Output {
    int code = -1;
    std::string out;
};

Output sim(const std::string& arguments) {
    const std::string command =
        std::string(VEXMOOR_BINARY_DIR) + "/tools/sim/vexmoor-sim " + arguments + " 2>/dev/null";
    Output result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string level(const std::string& name) {
    return std::string(VEXMOOR_FIXTURES_DIR) + "/levels/" + name + "/level000.plist";
}

TEST(SimRun, ExitCodes) {
    EXPECT_EQ(sim("").code, 2);
    EXPECT_EQ(sim("run").code, 2);
    EXPECT_EQ(sim("run --level " + level("arena") + " --stage 4").code, 2);
    EXPECT_EQ(sim("run --level " + level("arena") + " --index -1").code, 2);
    EXPECT_EQ(sim("run --level " + level("arena") + " --character 4").code, 2);
    EXPECT_EQ(sim("run --level " + level("arena") + " --throw 3").code, 2);
    EXPECT_EQ(sim("run --level " + level("arena") + " --bogus 1").code, 2);
    EXPECT_EQ(sim("run --level /no/such/level.plist").code, 3);
    // A readable but malformed file runs and lists its assertions.
    const Output malformed = sim("run --level " + level("malformed") + " --max-frames 10");
    EXPECT_EQ(malformed.code, 0);
    EXPECT_NE(malformed.out.find(
                  "\"asserts\":[\"jni/../../Classes/Game/CNLevelLayer function:loadLevel line:705\""),
              std::string::npos);
}

TEST(SimRun, EveryCommandAnswersHelpWithTheUsage) {
    for (const char* command : {"--help", "run --help", "judge --help", "validate -h",
                                "solve --level x --help", "sheet --help", "thresholds --help"}) {
        const Output help = sim(command);
        EXPECT_EQ(help.code, 0) << command;
        EXPECT_EQ(help.out.rfind("usage: vexmoor-sim run", 0), 0u) << command;
    }
}

TEST(SimRun, ThresholdsAreTheGameTable) {
    // Stage 4 level 31: the three-star mark lies below the two-star one.
    EXPECT_EQ(sim("thresholds --stage 3 --index 30").out,
              "{\"stage\":3,\"index\":30,\"two_stars\":23000,\"three_stars\":20000}\n");
    const Output all = sim("thresholds");
    EXPECT_EQ(all.out.rfind("[{\"stage\":0,\"index\":0,\"two_stars\":3000,\"three_stars\":4000},", 0), 0u);
    EXPECT_NE(all.out.find(",{\"stage\":3,\"index\":59,\"two_stars\":18000,\"three_stars\":17000}]\n"),
              std::string::npos);
    for (const char* bad : {"thresholds --stage 4 --index 0", "thresholds --stage 1", "thresholds --level 1"})
        EXPECT_EQ(sim(bad).code, 2) << bad;
}

TEST(SimRun, AThrowThatMissesLeavesTheLevelUnfinished) {
    // With --dpi 0 the target is the touch point: a level line to the right of the character.
    const Output run = sim("run --level " + level("arena") + " --dpi 0 --throw 400,170");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("{\"result\":\"unfinished\",\"score\":0,\"stars\":0,", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\"thrown\":1,\"remaining\":{\"companions\":1,\"enemies\":0,\"barriers\":0,"
                           "\"explosives\":0,\"weapons\":3}"),
              std::string::npos)
        << run.out;
    // Thrown, eight rebounds, then the end of the dart without a blast.
    const std::size_t thrown = run.out.find("\"type\":\"throw\",\"kind\":0");
    const std::size_t ended = run.out.find("\"type\":\"weapon_end\",\"weapon\":1,\"blast\":false");
    ASSERT_NE(thrown, std::string::npos);
    ASSERT_NE(ended, std::string::npos);
    EXPECT_LT(thrown, ended);
    int rebounds = 0;
    for (std::size_t at = run.out.find("\"type\":\"rebound\""); at != std::string::npos;
         at = run.out.find("\"type\":\"rebound\"", at + 1))
        ++rebounds;
    EXPECT_EQ(rebounds, 8);
}

TEST(SimRun, AReleaseOnTheCharacterThrowsNothingAndTheRunEnds) {
    // With --dpi 0 the touch point is the target: on the character there is no direction.
    const Output run = sim("run --level " + level("arena") + " --dpi 0 --throw 240,170");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("{\"result\":\"unfinished\"", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\"thrown\":0,"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\"type\":\"throw\""), std::string::npos) << run.out;
}

TEST(SimRun, TheSameArgumentsGiveTheSameBytes) {
    const std::string args =
        "run --level " + level("arena") + " --seed 9 --throw 300,250 --throw-at 400:100,200";
    const Output first = sim(args);
    const Output second = sim(args);
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.out.rfind("{\"result\":\"won\"", 0), 0u) << first.out;
}

}  // namespace

namespace {

TEST(SimRun, LevelsAreWonAndLostWithTheirScores) {
    // One dart kills the shield bearer (3000) and frees the cage (2000); one dart is left (1000).
    const Output won = sim("run --level " + level("hunt") + " --dpi 0 --throw 400,80");
    ASSERT_EQ(won.code, 0);
    EXPECT_EQ(won.out.rfind("{\"result\":\"won\",\"score\":6000,\"stars\":3,", 0), 0u) << won.out;
    const std::size_t kill = won.out.find("\"type\":\"enemy_kill\",\"kind\":2");
    const std::size_t freed = won.out.find("\"type\":\"companion_free\"");
    ASSERT_NE(kill, std::string::npos);
    ASSERT_NE(freed, std::string::npos);
    EXPECT_LT(kill, freed);

    // No weapon at all: lost on the first frame.
    const Output lost = sim("run --level " + level("loss"));
    ASSERT_EQ(lost.code, 0);
    EXPECT_EQ(lost.out.rfind("{\"result\":\"lost\",\"score\":0,\"stars\":0,\"frames\":1,", 0), 0u)
        << lost.out;
}

}  // namespace
