// The judge on small fixture levels: random play counting, the aim window, the causes a trace
// names, the ten-seed and random-wait replays, and the shape checks.
#include <gtest/gtest.h>

#include <cmath>

#include "SimAim.h"
#include "SimGoals.h"
#include "SimJudge.h"
#include "SimRun.h"
#include "SimTrace.h"

namespace {

std::string fixture(const std::string& name) {
    return std::string(VEXMOOR_FIXTURES_DIR) + "/sim/" + name;
}

SimJudge::Settings only(bool random, bool seeds, bool windows, bool geometry) {
    SimJudge::Settings s;
    s.resources = VEXMOOR_RESOURCES;
    s.random = random;
    s.naive = false;
    s.seeds = seeds;
    s.windows = windows;
    s.geometry = geometry;
    return s;
}

SimThrow aim(float x, float y, float degrees) {
    return SimAim::touchFor(x, y, degrees, 160);
}

SimResult play(const std::string& name, const std::vector<SimThrow>& throws,
               const std::vector<float>& waits = {}) {
    SimOptions o;
    o.levelFile = fixture(name);
    o.resourcesDir = VEXMOOR_RESOURCES;
    o.throws = throws;
    o.waits = waits;
    SimResult r;
    std::string error;
    EXPECT_EQ(SimRun(o).play(r, error), SimRun::EXIT_OK) << error;
    return r;
}

}  // namespace

TEST(SimJudgeRandom, DirectionsCoverTheHalfTurnFacingTheField) {
    float lowest = 999, highest = -999;
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        const std::vector<float> right = SimJudge::randomAngles(seed, 3, true);
        const std::vector<float> left = SimJudge::randomAngles(seed, 3, false);
        ASSERT_EQ(right.size(), 3u);
        EXPECT_EQ(right, SimJudge::randomAngles(seed, 3, true));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_GE(right[i], -90);
            EXPECT_LE(right[i], 90);
            // The same draw mirrored for a character that faces left.
            EXPECT_NEAR(left[i], 180 - right[i], 1e-3);
            lowest = std::min(lowest, right[i]);
            highest = std::max(highest, right[i]);
        }
    }
    EXPECT_LT(lowest, -80);
    EXPECT_GT(highest, 80);
    EXPECT_NE(SimJudge::randomAngles(1, 3, true), SimJudge::randomAngles(2, 3, true));
}

TEST(SimJudgeRandom, CountsWinsAndThreeStarWinsOfSixtyFourPlays) {
    // A wall of explosives fills the field: any throw into it frees the cage behind. Won with
    // the first dart it scores 4000: three stars as stage 1 level 1 (4000 needed), none as level
    // 2 (7000); a first dart thrown almost straight up or down may miss the wall. A cage that
    // takes ten hits is never freed by three darts.
    const struct {
        const char* file;
        int index;
        int wins;
        int leastThree;
        int mostThree;
    } cases[] = {
        {"explosive_wall.plist", 0, 64, 60, 64},
        {"explosive_wall.plist", 1, 64, 0, 0},
        {"sealed.plist", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const SimFigures f =
            SimJudge::measure(fixture(c.file), 0, c.index, nullptr, only(true, false, false, false));
        EXPECT_EQ(f.randomPlays, 64) << c.file;
        EXPECT_EQ(f.randomWins, c.wins) << c.file << " " << c.index;
        EXPECT_GE(f.randomThree, c.leastThree) << c.file << " " << c.index;
        EXPECT_LE(f.randomThree, c.mostThree) << c.file << " " << c.index;
    }
}

TEST(SimJudgeRandom, WinsRoundTheElementAFirstLevelTeachesAreCounted) {
    // The cage can be banked off the iron block, but nothing hides it from a straight dart: as
    // the first iron level, random play finds ways round the iron.
    SimSolution s;
    s.throws = {aim(60, 150, -26.82f)};
    s.score = 4000;
    s.stars = 3;
    s.teaches = "iron";
    s.first = true;
    const SimFigures f =
        SimJudge::measure(fixture("bank_iron.plist"), 0, 0, &s, only(true, false, false, false));
    EXPECT_TRUE(f.taught);
    EXPECT_GT(f.randomWins, 0);
    EXPECT_GT(f.bypasses, 0);
    EXPECT_LE(f.bypasses, f.randomWins);
    EXPECT_FALSE(SimGoals::check({f}, {"first_alone"}).front().passed());
}

TEST(SimJudgeNaive, AimsDartsStraightAndLobsBombs) {
    // A dart straight at each cage in turn frees both (three stars with a dart to spare); the
    // one bomb on the lower arc that reaches the cage lands on it (a win with nothing to spare:
    // one star). Nothing frees a cage that takes ten hits.
    const struct {
        const char* file;
        int stars;
    } cases[] = {{"two_cages.plist", 3}, {"bomb_lob.plist", 1}, {"sealed.plist", 0}};
    for (const auto& c : cases) {
        SimJudge::Settings s = only(false, false, false, false);
        s.naive = true;
        const SimFigures f = SimJudge::measure(fixture(c.file), 0, 0, nullptr, s);
        EXPECT_EQ(f.naiveStars, c.stars) << c.file;
    }
}

TEST(SimJudgeWindow, IsTwiceTheSmallerTurnThatStillFreesTheCage) {
    // The cage (35 points square) is 240 points straight ahead; a dart (radius 4) that misses it
    // ends on the crates behind. It hits while its line passes within 17.5 + 4 points of the
    // cage's near corners, 222.5 points ahead: 2 atan(21.5 / 222.5) = 11.0 degrees.
    SimSolution s;
    s.throws = {aim(60, 170, 0)};
    s.score = 4000;
    s.stars = 3;
    const SimFigures f =
        SimJudge::measure(fixture("window.plist"), 0, 0, &s, only(false, false, true, false));
    ASSERT_EQ(f.windows.size(), 1u) << f.error;
    const double expected = 2 * std::atan(21.5 / 222.5) * 180 / M_PI;
    EXPECT_NEAR(f.windows[0], expected, 0.25);

    // Aimed 3 degrees off centre the throw still wins, but only 2.5 degrees of turn remain on one side.
    s.throws = {aim(60, 170, 3)};
    const SimFigures off =
        SimJudge::measure(fixture("window.plist"), 0, 0, &s, only(false, false, true, false));
    ASSERT_EQ(off.windows.size(), 1u);
    EXPECT_NEAR(off.windows[0], expected - 6, 0.25);
}

TEST(SimJudgeTrace, NamesWhatFreedTheCage) {
    // Banked off the top of the iron block, the dart comes down on the cage.
    const SimResult bank = play("bank_iron.plist", {aim(60, 150, -26.82f)});
    ASSERT_TRUE(bank.won());
    const SimTrace b = SimTrace::read(bank);
    EXPECT_EQ(b.lastFreeRebounds, std::vector<std::string>{"iron"});
    EXPECT_EQ(b.uses.count("win_rebound:iron"), 1u);
    EXPECT_EQ(b.uses.count("chain"), 0u);
    bool freedByTheDart = false;
    for (const std::string& e : bank.events)
        freedByTheDart |= e.find("\"companion_free\",\"strength\":0,\"by\":\"weapon\",\"by_weapon\":1") !=
                          std::string::npos;
    EXPECT_TRUE(freedByTheDart);
    EXPECT_TRUE(b.teaches("iron", false));
    EXPECT_FALSE(b.teaches("stone", false));

    // The dart sets off the first box; its blast the second, whose blast frees the cage.
    const SimResult chain = play("chain.plist", {aim(60, 60, 0)});
    ASSERT_TRUE(chain.won());
    const SimTrace c = SimTrace::read(chain);
    EXPECT_EQ(c.longestChain, 2);
    EXPECT_TRUE(c.teaches("chain", false));
    EXPECT_TRUE(c.lastFreeRebounds.empty());
    std::vector<std::string> causes;
    for (std::size_t i = 0; i < chain.events.size(); ++i) {
        const std::string& e = chain.events[i];
        if (chain.eventTypes[i] == "explosion" || chain.eventTypes[i] == "companion_free")
            causes.push_back(e.substr(e.find("\"type\"")));
    }
    const std::vector<std::string> expected = {
        "\"type\":\"explosion\",\"source\":\"explosive\",\"blast\":1,\"by\":\"weapon\",\"by_weapon\":1}",
        "\"type\":\"explosion\",\"source\":\"explosive\",\"blast\":2,\"by\":\"blast\",\"by_blast\":1,"
        "\"by_source\":\"explosive\"}",
        "\"type\":\"companion_free\",\"strength\":0,\"by\":\"blast\",\"by_blast\":2,\"by_source\":"
        "\"explosive\"}",
    };
    EXPECT_EQ(causes, expected);

    // The dart strikes the gun; its shell's blast frees the cage: the gun was fired to reach it.
    const SimResult shot = play("gun_shell.plist", {{202.4f, 37.6f, 0}});
    ASSERT_TRUE(shot.won());
    const SimTrace g = SimTrace::read(shot);
    EXPECT_TRUE(g.teaches("gun", false));
    bool shellByTheDart = false;
    for (const std::string& e : shot.events)
        shellByTheDart |=
            e.find("\"type\":\"shell\",\"weapon\":2,\"by\":\"weapon\",\"by_weapon\":1}") != std::string::npos;
    EXPECT_TRUE(shellByTheDart);
}

TEST(SimJudgeSeeds, RandomWaitsCatchAPlayThatNeedsItsTimingUnlessItStoresIt) {
    // A rotary board beside the line to the cage blocks it for part of every turn: the throw wins
    // after some waits and not after others.
    const SimThrow straight = aim(60, 170, 0);
    float passing = -1, blocked = -1;
    for (float wait = 0; wait <= 4; wait += 0.25f) {
        const bool won = play("rotary_gate.plist", {straight}, {wait}).won();
        if (won && passing < 0) passing = wait;
        if (!won && blocked < 0) blocked = wait;
    }
    ASSERT_GE(passing, 0);
    ASSERT_GE(blocked, 0);

    SimSolution timed;
    timed.throws = {straight};
    timed.waits = {passing};
    timed.storesWaits = true;
    const SimFigures f =
        SimJudge::measure(fixture("rotary_gate.plist"), 0, 0, &timed, only(false, true, false, false));
    EXPECT_EQ(f.seedThree, 10);
    EXPECT_EQ(f.seedPlays, 10);
    EXPECT_EQ(f.waitPlays, -1);  // it keeps its timing
    EXPECT_TRUE(SimGoals::check({f}, {"ten_seeds"}).front().passed());

    SimSolution untimed = timed;
    untimed.storesWaits = false;  // the same wait, but the judge may not rely on it
    untimed.waits.clear();
    const SimFigures g =
        SimJudge::measure(fixture("rotary_gate.plist"), 0, 0, &untimed, only(false, true, false, false));
    EXPECT_EQ(g.waitPlays, 10);
    EXPECT_GT(g.waitThree, 0);
    EXPECT_LT(g.waitThree, 10);
    EXPECT_FALSE(SimGoals::check({g}, {"ten_seeds"}).front().passed());
}

TEST(SimJudgeGeometry, WhatFloatsOverlapsOrLeavesTheFrameIsNamed) {
    const struct {
        const char* file;
        int stage;
        const char* problem;  // empty: sound
    } cases[] = {
        {"shape_sound.plist", 1, ""},
        {"shape_floating.plist", 1, "cage at (300, 160) stands on nothing"},
        {"shape_overlap.plist", 1, "overlaps"},
        {"shape_frame.plist", 1, "is cut by the frame"},
        {"shape_sky.plist", 0, "covers the moon"},
    };
    for (const auto& c : cases) {
        const SimFigures f =
            SimJudge::measure(fixture(c.file), c.stage, 0, nullptr, only(false, false, false, true));
        ASSERT_TRUE(f.geometryChecked) << c.file << " " << f.error;
        if (!*c.problem) {
            EXPECT_TRUE(f.geometry.empty())
                << c.file << ": " << (f.geometry.empty() ? "" : f.geometry.front());
            continue;
        }
        ASSERT_EQ(f.geometry.size(), 1u) << c.file << ": " << (f.geometry.empty() ? "" : f.geometry.front());
        EXPECT_NE(f.geometry.front().find(c.problem), std::string::npos) << f.geometry.front();
    }
}
