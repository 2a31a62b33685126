// The runner, solver and validator on small fixture levels, with the real level layer.
#include <gtest/gtest.h>

#include <cmath>

#include "SimAim.h"
#include "SimRun.h"
#include "SimSolve.h"
#include "SimValidate.h"

namespace {

std::string fixture(const std::string& name) {
    return std::string(VEXMOOR_FIXTURES_DIR) + "/sim/" + name;
}

SimOptions options(const std::string& name) {
    SimOptions o;
    o.levelFile = fixture(name);
    // Stage and index count from 0, so this is the slot printed as 2-1, whose star marks apply
    // when a test sets no thresholds.
    o.stage = 1;
    o.index = 0;
    o.resourcesDir = VEXMOOR_RESOURCES;
    return o;
}

// two_cages: the character at (60, 80), cages at (300, 80) and (300, 200), three darts.
std::vector<SimThrow> directHits() {
    // Both cages are 240 to the right of the character. The first is level with it, so 0 degrees;
    // the second is 120 higher, so atan2(120, 240), about 26.6 degrees. The 160 is the dpi for
    // which the touch points are worked out.
    return {SimAim::touchFor(60, 80, 0, 160),
            SimAim::touchFor(60, 80, static_cast<float>(std::atan2(120, 240) * 180 / M_PI), 160)};
}

}  // namespace

TEST(SimRunner, SamePlayGivesTheSameBytes) {
    SimOptions o = options("two_cages.plist");
    o.throws = directHits();
    std::string first, second, error;
    // Each play gets its own SimRun, so the second starts from the options alone and not from what
    // the first left behind.
    ASSERT_EQ(SimRun(o).run(first, error), SimRun::EXIT_OK) << error;
    ASSERT_EQ(SimRun(o).run(second, error), SimRun::EXIT_OK) << error;
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"result\":\"won\",\"score\":5000,\"stars\":3"), std::string::npos) << first;
}

// A level made with marks of its own counts its stars by them instead of its slot's (2-1: 3000
// and 4000); where the three-star mark lies below the two-star one the first mark gives three.
TEST(SimRunner, StarsAreCountedAgainstTheThresholdsGiven) {
    // The play scores 5000 each time. With {4000, 9000} it passes only the first mark: 2 stars.
    // {5000, 5000} shows that reaching a mark exactly is enough. {9000, 5000} gives 1, because the
    // second mark does not count until the first is reached.
    const struct {
        std::vector<int> thresholds;
        int stars;
    } cases[] = {{{}, 3}, {{6000, 7000}, 1}, {{4000, 9000}, 2}, {{5000, 5000}, 3}, {{9000, 5000}, 1}};
    for (const auto& c : cases) {
        SimOptions o = options("two_cages.plist");
        o.throws = directHits();
        o.thresholds = c.thresholds;
        SimResult r;
        std::string error;
        ASSERT_EQ(SimRun(o).play(r, error), SimRun::EXIT_OK) << error;
        EXPECT_EQ(r.score, 5000);
        EXPECT_EQ(r.stars, c.stars) << ::testing::PrintToString(c.thresholds);
    }
}

TEST(SimValidator, AcceptsASoundLevelAndNamesWhatIsWrongWithOthers) {
    SimSolution good;
    good.throws = directHits();
    good.score = 5000;
    good.stars = 3;
    const std::string resources = VEXMOOR_RESOURCES;

    const SimValidate::Check ok = SimValidate::checkLevel(fixture("two_cages.plist"), 1, 0, &good, resources);
    EXPECT_TRUE(ok.passed) << ok.line;
    // The whole line is compared, so its wording, order and number format are fixed here.
    EXPECT_EQ(ok.line, "2-1 weapons 3 score 5000 stars 3 tolerance 0.5 ok");

    // Each copy differs from the good solution in one point, so the reason reported must come from
    // that point. Without its second throw the upper cage stays closed, and with marks of 4000 and
    // 9000 a score of 5000 earns 2 stars, not the 3 it states.
    SimSolution wrongScore = good;
    wrongScore.score = 6000;
    SimSolution miss = good;
    miss.throws.pop_back();
    SimSolution highMarks = good;
    highMarks.thresholds = {4000, 9000};
    // A null solution means that none is stored. The last four rows bring the good solution, so
    // their refusal comes from the level file and not from the throws.
    const struct {
        const char* file;
        const SimSolution* solution;
        const char* reason;
    } cases[] = {
        {"two_cages.plist", &wrongScore, "scores 5000, not 6000"},
        {"two_cages.plist", &miss, "ends unfinished"},
        {"two_cages.plist", &highMarks, "earns 2 stars"},
        {"two_cages.plist", nullptr, "no stored solution"},
        {"crate_drop.plist", &good, "untouched, a companion_free happens"},
        {"unknown_type.plist", &good, "assertion"},
        {"cage_outside.plist", &good, "element 050 at (300, 330) lies outside the playfield"},
        {"missing.plist", &good, "cannot read"},
    };
    for (const auto& c : cases) {
        const SimValidate::Check check =
            SimValidate::checkLevel(fixture(c.file), 1, 0, c.solution, resources);
        EXPECT_FALSE(check.passed) << c.file;
        EXPECT_NE(check.line.find(c.reason), std::string::npos) << check.line;
    }
}

TEST(SimSolver, FindsAWinThatReplaysToItsScore) {
    SimSolve::Settings settings;
    settings.coarseStep = 6;
    settings.keep = 2;
    settings.jobs = 2;
    SimSolution found;
    ASSERT_TRUE(SimSolve::solve(options("two_cages.plist"), settings, found, false));
    // Only a lower bound, as the search may settle on different throws: 4000 is the three-star
    // mark of this slot.
    EXPECT_GE(found.score, 4000);
    // The replay gets nothing from the solver but the throws, so the score has to follow from them
    // alone.
    SimOptions o = options("two_cages.plist");
    o.throws = found.throws;
    SimResult replay;
    std::string error;
    ASSERT_EQ(SimRun(o).play(replay, error), SimRun::EXIT_OK);
    EXPECT_TRUE(replay.won());
    EXPECT_EQ(replay.score, found.score);
}

namespace {

struct Happening {
    std::uint64_t frame;
    std::string type;
};

// Relies on events and eventTypes running in step, one type for each event text. Sounds are left
// out so that the first entries are the throw and what it led to.
std::vector<Happening> happenings(const SimResult& r) {
    std::vector<Happening> out;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        if (r.eventTypes[i] == "sound") continue;
        const std::string& e = r.events[i];
        // The frame is the number after the first colon of the event text; stoull stops at the
        // first character that is no digit, so ":48," gives 48. An event that began with another
        // field would break this.
        out.push_back({std::stoull(e.substr(e.find(':') + 1)), r.eventTypes[i]});
    }
    return out;
}

}  // namespace

TEST(SimRunner, ThrowTimingAimAndStopRules) {
    // A finger on the lower cage: at 0 dpi the target is the finger, so the dart flies straight
    // in; at 160 dpi the target mark sits up and left of the finger and the dart misses it.
    SimThrow onCage{300, 80, 0};
    // The third value is the frame at which the throw is made. It matters for throwsAt; throws
    // wait for the level to be quiet instead.
    SimThrow onCageAt40{300, 80, 40};
    // A throw that waits leaves the hand at frame 48: 30 quiet frames, then 18 more, which is 0.3
    // s at 60 frames a second. The one given for frame 40 leaves at 57. In the last row the run is
    // cut at frame 60, 12 frames after the throw, before anything is hit.
    const struct {
        const char* what;
        int dpi;
        std::vector<SimThrow> throws;
        std::vector<SimThrow> throwsAt;
        std::uint64_t maxFrames;
        std::uint64_t throwFrame;  // the weapon leaves the hand 0.3 s after the finger lifts
        const char* firstAfterThrow;
        std::uint64_t frames;  // 0: ends by itself, quiet after the last throw
    } cases[] = {
        {"waits 30 quiet frames, straight hit", 0, {onCage}, {}, 36000, 48, "companion_free", 0},
        {"aim mark up and left of the finger", 160, {onCage}, {}, 36000, 48, "rebound", 0},
        {"at a given frame", 0, {}, {onCageAt40}, 36000, 57, "companion_free", 0},
        {"stops at the frame limit", 0, {onCage}, {}, 60, 48, "", 60},
    };
    for (const auto& c : cases) {
        SimOptions o = options("two_cages.plist");
        o.dpi = c.dpi;
        o.throws = c.throws;
        o.throwsAt = c.throwsAt;
        o.maxFrames = c.maxFrames;
        SimResult r;
        std::string error;
        ASSERT_EQ(SimRun(o).play(r, error), SimRun::EXIT_OK) << c.what;
        // Being cut at the frame limit and giving up on a quiet level are both reported as
        // unfinished; the frame count tells them apart.
        EXPECT_EQ(r.result, "unfinished") << c.what;
        const auto seen = happenings(r);
        ASSERT_FALSE(seen.empty()) << c.what;
        EXPECT_EQ(seen[0].type, "throw") << c.what;
        EXPECT_EQ(seen[0].frame, c.throwFrame) << c.what;
        // An empty text means that the row makes no claim about what follows the throw.
        if (*c.firstAfterThrow) {
            ASSERT_GE(seen.size(), 2u) << c.what;
            EXPECT_EQ(seen[1].type, c.firstAfterThrow) << c.what;
        }
        if (c.frames) {
            EXPECT_EQ(r.frames, c.frames) << c.what;
        } else {
            // one cage stays caged: once the level is quiet for 120 frames the run gives up
            EXPECT_LT(r.frames, 1000u) << c.what;
            // One of the two cages is freed in the 160 dpi row too, although its dart rebounds
            // first.
            EXPECT_EQ(r.companions, 1) << c.what;
            EXPECT_TRUE(r.resting) << c.what;
        }
        EXPECT_EQ(r.thrown, 1) << c.what;
        // The level gives three darts and each row throws one.
        EXPECT_EQ(r.weaponsLeft, 2) << c.what;
    }
}

TEST(SimSolver, PlannedThrowsAreRefinedNearTheirAim) {
    SimSolve::Settings settings;
    settings.jobs = 2;
    // With hints the solver starts from these two aims, and the result must keep their number and
    // order, since throw i is compared with hint i below.
    settings.hints = directHits();
    SimSolution found;
    ASSERT_TRUE(SimSolve::solve(options("two_cages.plist"), settings, found, false));
    EXPECT_EQ(found.score, 5000);
    ASSERT_EQ(found.throws.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Turns a touch point back into the angle it throws at, using the same character position
        // and dpi as directHits(), so the planned angles are 0 and about 26.6 degrees again.
        const float planned = SimAim::angleOf(60, 80, settings.hints[i], 160);
        // The refined angle may move by fineSpan at most; the extra 0.01 allows for float rounding
        // on the way to a touch point and back.
        EXPECT_NEAR(SimAim::angleOf(60, 80, found.throws[i], 160), planned, settings.fineSpan + 0.01f);
    }
}
