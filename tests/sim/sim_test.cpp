// The runner's pure parts: aiming arithmetic, the command line, the solutions file, workers, goals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "SimAim.h"
#include "SimFigures.h"
#include "SimGoals.h"
#include "SimOptions.h"
#include "SimParallel.h"
#include "SimSolutions.h"

// Goes both ways: touchFor turns an angle into a finger position and angleOf turns that position
// back into an angle, for 3 dpi values times 6 angles. Changing the rule of one function without
// the other breaks the match.
TEST(SimAim, TouchPointAimsAlongTheAngleForAnyDpi) {
    for (int dpi : {0, 160, 326}) {
        for (float degrees : {-170.0f, -45.0f, 0.0f, 12.5f, 90.0f, 179.0f}) {
            // The character stands at (40, 70), near the lower left corner, so aims to the left
            // and downward have the least room for a finger.
            const SimThrow t = SimAim::touchFor(40, 70, degrees, dpi);
            // Close to the character the touch's two decimals turn the aim by a few hundredths.
            EXPECT_NEAR(SimAim::angleOf(40, 70, t, dpi), degrees, 0.05f) << dpi << " " << degrees;
            // The touch must land within 480 by 320 at each dpi tried, whatever the angle asks
            // for.
            EXPECT_GE(t.x, 0);
            EXPECT_LE(t.x, 480);
            EXPECT_GE(t.y, 0);
            EXPECT_LE(t.y, 320);
            // Off the heads-up bar, where a press throws nothing; at 326 dpi the mark of a
            // downward aim from this low would need a finger on the bar.
            if (dpi <= 160) {
                // Checked for dpi 0 and 160 only; at 326 the touch is held to the screen bounds
                // above and nothing more.
                EXPECT_GE(t.y, 36) << dpi << " " << degrees;
            }
        }
    }
}

// A positive turn raises the angle and a negative one lowers it: 30 becomes 30.5 or 29.5. The
// tolerance of 0.03 is far below the half degree turned, so a swapped sign or a turn that does
// nothing fails.
TEST(SimAim, TurningATouchTurnsItsAimOnly) {
    const SimThrow t = SimAim::touchFor(60, 80, 30, 160);
    const SimThrow left = SimAim::turned(60, 80, t, 0.5f, 160);
    const SimThrow right = SimAim::turned(60, 80, t, -0.5f, 160);
    EXPECT_NEAR(SimAim::angleOf(60, 80, left, 160), 30.5f, 0.03f);
    EXPECT_NEAR(SimAim::angleOf(60, 80, right, 160), 29.5f, 0.03f);
    // at 160 dpi the target mark sits 22.4 points up and left of the finger
    EXPECT_FLOAT_EQ(SimAim::markOffset(160), 22.4f);
}

TEST(SimOptions, BadArgumentsAreRefusedWithAReason) {
    // Each row pairs a command line with a piece of the message it must produce. Stage 4 and index
    // 60 lie one past the 0 to 3 and 0 to 59 that soundSet uses further down. The lists are
    // refused for one bad entry, as in "1,x", and a single threshold is refused as well.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "--level FILE is required"},
        {{"--level"}, "option '--level' needs a value"},
        {{"--level", "a", "--stage", "4"}, "--stage"},
        {{"--level", "a", "--index", "60"}, "--index"},
        {{"--level", "a", "--character", "0"}, "--character"},
        {{"--level", "a", "--throw", "1"}, "option '--throw' takes X,Y (got '1')"},
        {{"--level", "a", "--throw-at", "0:1,2"}, "--throw-at"},
        {{"--level", "a", "--max-frames", "-3"}, "--max-frames"},
        {{"--level", "a", "--waits", "1,x"}, "option '--waits' takes"},
        {{"--level", "a", "--waits", "-1"}, "option '--waits' takes"},
        {{"--level", "a", "--thresholds", "5000"}, "option '--thresholds' takes"},
        {{"--level", "a", "--thresholds", "5000,x"}, "option '--thresholds' takes"},
        {{"--level", "a", "--frobnicate", "1"}, "unknown option '--frobnicate' (see --help)"},
    };
    // Options and message are made anew for each row, so text left by one refusal cannot satisfy
    // the next.
    for (const auto& c : cases) {
        SimOptions o;
        std::string error;
        EXPECT_FALSE(SimOptions::parse(c.args, "res", o, error));
        // Only a part of the message has to match, so a row giving just an option name leaves the
        // rest of the wording free.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    SimOptions o;
    std::string error;
    // The accepted line sets no resources directory, so the "res" passed as the second argument
    // must come through. In "9:3,4" the frame stands before the colon and the point after it; the
    // refused "0:1,2" above has the same form but frame 0.
    ASSERT_TRUE(SimOptions::parse({"--level", "a", "--throw", "1.5,2", "--throw-at", "9:3,4", "--waits",
                                   "0.5,2", "--thresholds", "6000,5000"},
                                  "res", o, error));
    // Thresholds keep the order they were given in: 6000 stays before 5000.
    EXPECT_EQ(o.thresholds, (std::vector<int>{6000, 5000}));
    EXPECT_EQ(o.waits, (std::vector<float>{0.5f, 2}));
    EXPECT_EQ(o.resourcesDir, "res");
    ASSERT_EQ(o.throws.size(), 1u);
    EXPECT_FLOAT_EQ(o.throws[0].x, 1.5f);
    ASSERT_EQ(o.throwsAt.size(), 1u);
    EXPECT_EQ(o.throwsAt[0].frame, 9u);
}

TEST(SimSolutions, ReadsWhatItWritesAndRefusesOtherFiles) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexmoor-sim-solutions-test";
    // A directory left by an earlier run does no harm: create_directories accepts it and the
    // streams below overwrite the old files.
    std::filesystem::create_directories(dir);
    SimSolution s;
    s.throws = {{172.4f, 47.6f, 0}, {10, 300.25f, 0}};
    s.score = 7000;
    s.stars = 3;
    {
        // The block ends before anything is loaded, which closes both streams and so puts their
        // text on disk.
        std::ofstream out(dir / "good.json");
        // The value of "junk" is an array where a solution is an object; load skips such an entry
        // and still succeeds. In bad.json the outermost value is itself an array, and that fails
        // the whole load.
        out << "{\"level000\":" << SimSolutions::toJson(s) << ",\"junk\":[1,2]}";
        std::ofstream bad(dir / "bad.json");
        bad << "[1,2,3]";
    }
    std::map<std::string, SimSolution> loaded;
    std::string error;
    ASSERT_TRUE(SimSolutions::load((dir / "good.json").string(), loaded, error)) << error;
    ASSERT_EQ(loaded.count("level000"), 1u);
    EXPECT_EQ(loaded.count("junk"), 0u);
    EXPECT_EQ(loaded["level000"].score, 7000);
    ASSERT_EQ(loaded["level000"].throws.size(), 2u);
    EXPECT_FLOAT_EQ(loaded["level000"].throws[1].y, 300.25f);
    // The solution was written without waits, and reading it back must show that rather than an
    // empty list that counts as stored.
    EXPECT_FALSE(loaded["level000"].storesWaits);

    // What a designer says of a level, and the timing of a play that needs it; unknown fields
    // are ignored, and what is written reads back the same.
    {
        std::ofstream out(dir / "notes.json");
        out << "{\"level101\":{\"throws\":[[1,2]],\"score\":4000,\"stars\":3,\"waits\":[1.25],"
               "\"breather\":true,\"set_piece\":true,\"teaches\":\"iron\",\"first\":true,\"thresholds\":["
               "5000,9000],"
               "\"note\":\"x\"}}";
    }
    // The map still comes from the first load, so the checks look up level101 by name and do not
    // depend on what else it holds.
    ASSERT_TRUE(SimSolutions::load((dir / "notes.json").string(), loaded, error)) << error;
    const SimSolution notes = loaded["level101"];
    EXPECT_TRUE(notes.storesWaits);
    EXPECT_EQ(notes.waits, std::vector<float>{1.25f});
    EXPECT_TRUE(notes.breather && notes.setPiece && notes.first);
    EXPECT_EQ(notes.teaches, "iron");
    EXPECT_EQ(notes.thresholds, (std::vector<int>{5000, 9000}));
    // Compares the exact text, which fixes the order of the keys and whole numbers without
    // decimals, as in [1,2]. The unknown "note" is gone from it.
    EXPECT_EQ(SimSolutions::toJson(notes),
              "{\"throws\":[[1,2]],\"score\":4000,\"stars\":3,\"waits\":[1.25],\"breather\":true,"
              "\"set_piece\":true,\"teaches\":\"iron\",\"first\":true,\"thresholds\":[5000,9000]}");
    EXPECT_FALSE(SimSolutions::load((dir / "bad.json").string(), loaded, error));
    EXPECT_FALSE(SimSolutions::load((dir / "missing.json").string(), loaded, error));
    // The message belongs to the load just before, of the missing file, so this check has to
    // follow that call and not the one for bad.json.
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(SimParallel, WorkersGiveTheSameResultsInOrder) {
    // The result depends on the index alone, and its length varies, so a result in the wrong slot
    // shows up. Index 10 gives three x and 100: "xxx100".
    const auto job = [](std::size_t i) { return std::string(i % 7, 'x') + std::to_string(i * i); };
    std::size_t last = 0;
    const auto serial = SimParallel::map(50, 1, job);
    // Keeps the count from the latest progress call; finding 50 afterwards means the last report
    // covered all jobs.
    const auto forked = SimParallel::map(50, 3, job, [&](std::size_t done, std::size_t) { last = done; });
    EXPECT_EQ(serial, forked);
    EXPECT_EQ(last, 50u);
    // 49 is a multiple of 7, so there is no x in front, and 49 times 49 is 2401.
    EXPECT_EQ(forked[49], std::string(0, 'x') + "2401");
}

namespace {

// Figures of 240 levels that meet every goal: three weapons, throws rising page by page (level
// 60 one more), random play winning 10 of 64, windows narrowing stage by stage, every late level
// a bank shot.
std::vector<SimFigures> soundSet() {
    // Entries go in stage by stage, 60 to a stage, so a level sits at stage * 60 + index. The
    // function level and the cases that index the vector directly rely on this order.
    std::vector<SimFigures> all;
    for (int stage = 0; stage < 4; ++stage) {
        for (int index = 0; index < 60; ++index) {
            SimFigures f;
            f.stage = stage;
            f.index = index;
            f.weapons = 3;
            // Whole-number division makes pages of 15: indexes 0 to 14 get 1 throw, 15 to 29 get
            // 2, 30 to 44 get 3, 45 to 58 get 4, and 59 gets 5.
            f.throws = index == 59 ? 5 : 1 + index / 15;
            f.randomPlays = 64;
            f.randomWins = 10;
            f.randomThree = 1;
            f.naiveStars = 2;
            f.seedPlays = f.waitPlays = 10;
            f.seedThree = f.waitThree = 10;
            // Gives 6, 5, 4 and 3 for the four stages in turn.
            f.windows = {6.0f - static_cast<float>(stage)};
            f.lastFreeRebounds = {"iron"};
            // True at indexes 14, 29, 44 and 59, the last level of each page.
            f.setPiece = (index + 1) % 15 == 0;
            f.geometryChecked = true;
            all.push_back(f);
        }
    }
    return all;
}

// Stage and index count from 1 here, while the figures count from 0: level(all, 2, 8) is entry 60
// + 7 = 67. The reference points into the vector, so a change through it edits the set in place.
SimFigures& level(std::vector<SimFigures>& all, int stage, int index) {
    return all[static_cast<std::size_t>((stage - 1) * 60 + index - 1)];
}

}  // namespace

// Each case spoils one thing in a sound set and lists exactly the goals that must then fail. A
// change that upsets a second goal fails the case too, so some rows adjust more than one field to
// keep the other goals met.
TEST(SimGoals, EachGoalFailsOnWhatItForbids) {
    using Set = std::vector<SimFigures>;
    const struct {
        const char* what;
        std::function<void(Set&)> change;
        std::vector<std::string> failing;
    } cases[] = {
        {"sound", [](Set&) {}, {}},
        {"random play wins too often", [](Set& s) { level(s, 1, 3).randomWins = 20; }, {"random_play"}},
        {"a breather may win more",
         [](Set& s) {
             level(s, 1, 3).randomWins = 20;
             level(s, 1, 3).breather = true;
         },
         {}},
        {"two breathers in five levels",
         [](Set& s) {
             // Levels 3 and 7 both fall within the five levels 3 to 7.
             for (const int i : {3, 7}) {
                 level(s, 1, i).breather = true;
                 level(s, 1, i).randomWins = 20;  // lighter than their page
             }
         },
         {"breathers"}},
        {"a breather no lighter than its page",
         [](Set& s) { level(s, 1, 33).breather = true; },
         {"difficulty_rises"}},
        {"any win three stars and random play wins",
         [](Set& s) { level(s, 1, 53).allWinsThree = true; },
         {"any_win_three"}},
        {"the naive player before 1-21", [](Set& s) { level(s, 1, 20).naiveStars = 3; }, {}},
        {"the naive player from 1-21", [](Set& s) { level(s, 1, 21).naiveStars = 3; }, {"naive"}},
        {"half the late levels bank",
         [](Set& s) {
             // Position 20 is level 1-21, which leaves 220 of the 240 levels counted as late.
             // Clearing 110 keeps exactly half with a bank shot, and half is enough.
             for (int i = 0; i < 110; ++i) s[static_cast<std::size_t>(20 + i)].lastFreeRebounds.clear();
         },
         {}},
        {"fewer than half bank",
         [](Set& s) {
             // One more than in the case above: 109 of 220 remain, just under half.
             for (int i = 0; i < 111; ++i) s[static_cast<std::size_t>(20 + i)].lastFreeRebounds.clear();
         },
         {"bank_shot"}},
        {"short on a seed", [](Set& s) { level(s, 2, 18).seedThree = 6; }, {"ten_seeds"}},
        {"short with random waits", [](Set& s) { level(s, 2, 18).waitThree = 9; }, {"ten_seeds"}},
        {"a narrow window",
         [](Set& s) {
             // The wide window does not make up for the narrow one beside it.
             level(s, 2, 8).windows = {4.0f, 1.4f};
         },
         {"aim_window"}},
        {"windows stop narrowing",
         [](Set& s) {
             // Stage 3 normally has 4.0; at 5.0 it equals stage 2, so standing still already
             // breaks the trend.
             for (int i = 1; i <= 60; ++i) level(s, 3, i).windows = {5.0f};
         },
         {"window_trend"}},
        {"six weapons", [](Set& s) { level(s, 4, 1).weapons = 6; }, {"weapons"}},
        {"what a level teaches is not used",
         [](Set& s) {
             level(s, 2, 7).teaches = "iron";
             level(s, 2, 7).taught = false;
         },
         {"taught"}},
        {"the first of a block won without its element",
         [](Set& s) {
             level(s, 2, 1).teaches = "stone";
             // The element is marked as used, which keeps the "taught" goal met and leaves the
             // bypasses as the only thing wrong.
             level(s, 2, 1).taught = true;
             level(s, 2, 1).first = true;
             level(s, 2, 1).bypasses = 2;
         },
         {"first_alone"}},
        {"a page no harder than the one before",
         [](Set& s) {
             // Levels 16 to 30 normally take 2 throws; with 1 they match the first page, and a
             // page that is merely equal does not count as harder.
             for (int i = 16; i <= 30; ++i) level(s, 1, i).throws = 1;
         },
         {"difficulty_rises"}},
        {"the finale with three throws", [](Set& s) { level(s, 3, 60).throws = 3; }, {"set_pieces"}},
        {"a set piece not marked", [](Set& s) { level(s, 4, 30).setPiece = false; }, {"set_pieces"}},
        {"a floating cage",
         [](Set& s) { level(s, 1, 1).geometry = {"cage at (1, 2) stands on nothing"}; },
         {"geometry"}},
    };
    for (const auto& c : cases) {
        // A fresh set for each case, so no change carries over to the next.
        Set all = soundSet();
        c.change(all);
        std::vector<std::string> failing;
        for (const SimGoals::Outcome& o : SimGoals::check(all, SimGoals::names()))
            if (!o.passed()) failing.push_back(o.name);
        // Compares the order as well: a row with several names would have to list them as check
        // returns them.
        EXPECT_EQ(failing, c.failing) << c.what;
    }
}
