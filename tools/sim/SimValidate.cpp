/*
 * Plays each level untouched, then with its stored solution, then with single throws turned
 * slightly, and ends a level at the first check that fails. The command spreads the 240 slots over
 * parallel jobs and measures a level only when it passed and at least one goal is chosen. A job
 * returns one string: a P or F mark, the report line, a newline, then the measured figures as
 * JSON. The command splits these strings once all jobs are done, and it checks the goals over the
 * gathered figures only if no level failed.
 */
#include "SimValidate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "SimAim.h"
#include "SimGoals.h"
#include "SimJudge.h"
#include "SimLevelSet.h"
#include "SimParallel.h"
#include "SimRun.h"
#include "cli/OptionReader.h"
#include "engine/io/PlistReader.h"

namespace {

constexpr int kStages = 4;
constexpr int kLevels = 60;
constexpr std::uint64_t kRestFrames = 300;  // 5 s untouched
constexpr float kTolerance = 0.5f;
// Windows wider than 8 degrees weigh nothing more in the difficulty score, so validate searches
// no further.
constexpr float kWindowCap = 4;

// Clears the list first, so a --goals option replaces the default of all goals. "all" and "none"
// count only as the whole text: in "none,x" the word none is looked up like any goal name. An
// empty text or a stray comma gives an empty name, which is looked up too. On failure the list may
// already hold the names accepted before the bad one.
bool parseGoals(const std::string& text, std::vector<std::string>& out, std::string& error) {
    out.clear();
    if (text == "all") {
        out = SimGoals::names();
        return true;
    }
    if (text == "none") return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string name =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!SimGoals::isGoal(name)) {
            std::string known;
            for (const std::string& g : SimGoals::names()) known += (known.empty() ? "" : ", ") + g;
            error = "unknown goal '" + name + "' (goals: " + known + ")";
            return false;
        }
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// A true return means that the run ended without an error, not that the level was won; callers
// look at the result for that.
bool play(const std::string& file, int stage, int index, const std::string& resources,
          const std::vector<SimThrow>& throws, const std::vector<float>& waits, std::uint64_t maxFrames,
          SimResult& result, std::string& error, const std::vector<int>& thresholds = {}) {
    SimOptions o;
    o.levelFile = file;
    o.stage = stage;
    o.index = index;
    o.resourcesDir = resources;
    o.throws = throws;
    o.waits = waits;
    o.maxFrames = maxFrames;
    o.thresholds = thresholds;
    SimRun run(o);
    return run.play(result, error) == SimRun::EXIT_OK;
}

// The first element (other than a weapon icon, which sits in the weapon bar) placed outside the
// walls of the playfield, described; empty when every element is inside.
std::string outsidePlayfield(const std::string& file) {
    // The play just read it: it is there.
    const engine::ValueMap level =
        engine::PlistReader::dictionaryFromFile(std::filesystem::absolute(file).string());
    // A file without an element array has nothing to place outside, so it passes.
    const auto elements = level.find("element");
    if (elements == level.end() || elements->second.getType() != engine::Value::Type::VECTOR) return "";
    for (const engine::Value& entry : elements->second.asValueVector()) {
        if (!entry.isMap()) continue;
        const engine::ValueMap& e = entry.asValueMap();
        // A missing key reads as an empty string, which atoi turns into 0. An element without px
        // or py therefore counts as outside, since 0 lies below both lower bounds.
        const auto field = [&](const char* key) {
            const auto found = e.find(key);
            return found == e.end() ? std::string() : found->second.asString();
        };
        const std::string id = field("id");
        // Matches only at the start of the id: "0213" is skipped, "102" is not.
        if (id.rfind("02", 0) == 0) continue;
        const int x = std::atoi(field("px").c_str());
        const int y = std::atoi(field("py").c_str());
        // The bounds themselves are inside: (10, 35) passes, (9, 35) does not.
        if (x < 10 || x > 470 || y < 35 || y > 310)
            return "element " + id + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                   ") lies outside the playfield";
    }
    return "";
}

}  // namespace

// The solution may be null. That is reported only after the untouched play has been checked, so
// trouble in the level file itself shows first.
SimValidate::Check SimValidate::checkLevel(const std::string& file, int stage, int index,
                                           const SimSolution* solution, const std::string& resources) {
    Check c;
    char head[32];
    // Stage and index count from 0 but are reported from 1: stage 0, index 11 gives "1-12".
    std::snprintf(head, sizeof head, "%d-%d", stage + 1, index + 1);
    const std::string tag = head;
    // Leaves passed at its default of false, so a caller only has to return what this gives back.
    auto fail = [&](const std::string& why) {
        c.line = tag + " FAIL " + why;
        return c;
    };

    SimResult rest;
    std::string error;
    if (!play(file, stage, index, resources, {}, {}, kRestFrames, rest, error)) return fail(error);
    if (!rest.asserts.empty()) return fail("assertion: " + rest.asserts.front());
    const std::string outside = outsidePlayfield(file);
    if (!outside.empty()) return fail(outside);
    // Nothing was thrown, so any of these events means the level changes by itself. The one
    // reported is the first in this list, not the first in time.
    for (const char* change : {"barrier_break", "enemy_kill", "companion_free", "explosion"}) {
        if (rest.happened(change)) return fail(std::string("untouched, a ") + change + " happens");
    }
    // The untouched play is capped at kRestFrames, so a level that needs longer to settle fails
    // here.
    if (!rest.resting) return fail("untouched, it does not come to rest");
    if (rest.won()) return fail("won without a throw");
    if (!solution) return fail("no stored solution");

    SimResult best;
    // At 60 frames a second (300 frames are 5 s), the cap of 36000 gives a play up to ten minutes.
    if (!play(file, stage, index, resources, solution->throws, solution->waits, 36000, best, error,
              solution->thresholds))
        return fail(error);
    // The level's whole supply, used only in the report line: 2 thrown and 1 left give 3.
    const int weapons = best.thrown + best.weaponsLeft;
    if (!best.won()) return fail("the stored solution ends " + best.result);
    if (best.stars != 3) return fail("the stored solution earns " + std::to_string(best.stars) + " stars");
    // The score must match exactly, so a change to the level or the simulation that moves it by
    // one point shows up here even if the play still earns three stars.
    if (best.score != solution->score)
        return fail("the stored solution scores " + std::to_string(best.score) + ", not " +
                    std::to_string(solution->score));

    // Turns one throw at a time and keeps the others as stored, so a solution of 3 throws costs 6
    // more plays. Only a win is asked of these plays; stars and score may drop.
    for (std::size_t i = 0; i < solution->throws.size(); ++i) {
        for (const float turn : {-kTolerance, kTolerance}) {
            std::vector<SimThrow> throws = solution->throws;
            // The turn is taken about the position found by the untouched play, which therefore
            // has to come first.
            throws[i] = SimAim::turned(rest.roleX, rest.roleY, throws[i], turn, 160);
            SimResult r;
            if (!play(file, stage, index, resources, throws, solution->waits, 36000, r, error))
                return fail(error);
            if (!r.won()) {
                char why[96];
                std::snprintf(why, sizeof why, "throw %zu turned %+.1f degrees ends %s", i + 1,
                              static_cast<double>(turn), r.result.c_str());
                return fail(why);
            }
        }
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s weapons %d score %d stars %d tolerance %.1f ok", tag.c_str(),
                  weapons, best.score, best.stars, static_cast<double>(kTolerance));
    // Set only here, after the last check.
    c.passed = true;
    c.line = line;
    return c;
}

// Returns 2 before any level is played. A solutions file that does not load and a missed goal both
// give 1, as a failed level does.
int SimValidate::main(const std::vector<std::string>& args, const std::string& defaultResources) {
    SimLevelSet set;
    set.resources = defaultResources;
    std::vector<std::string> goals = SimGoals::names();
    std::string error;
    cli::OptionReader reader(args);
    std::string value;
    while (reader.next()) {
        const std::string& name = reader.name();
        if (name != "--goals" && !SimLevelSet::isOption(name)) {
            reader.unknown();
            break;
        }
        if (!reader.value(&value)) break;
        // The two parsers signal failure differently: parseGoals returns false, take returns a
        // negative number.
        if (name == "--goals" ? !parseGoals(value, goals, error) : set.take(name, value, error) < 0)
            reader.fail(error);
    }
    if (reader.failed()) {
        std::fprintf(stderr, "vexmoor-sim: %s\n", reader.error().c_str());
        return 2;
    }
    std::map<std::string, SimSolution> solutions;
    if (!set.loadSolutions(solutions, error)) {
        std::fprintf(stderr, "vexmoor-sim: %s\n", error.c_str());
        return 1;
    }
    // Thresholds on the command line hold every level to them.
    if (!set.thresholds.empty())
        for (auto& entry : solutions) entry.second.thresholds = set.thresholds;
    const std::string& levels = set.levels;
    const std::string& resources = set.resources;

    // Only what the chosen goals need is measured.
    const SimGoals::Needs needs = SimGoals::needs(goals);
    SimJudge::Settings settings;
    settings.resources = resources;
    settings.random = needs.random;
    settings.naive = needs.naive;
    settings.seeds = needs.seeds;
    settings.windows = needs.windows;
    settings.geometry = needs.geometry;
    settings.windowCap = kWindowCap;
    settings.narrowestOnly = true;

    const std::size_t total = kStages * kLevels;
    // Reads the shared solutions and settings without changing them, so the result for a slot does
    // not depend on which jobs ran before it.
    const auto job = [&](std::size_t i) {
        // Slot 125 is stage 2, index 5, and is reported as "3-6".
        const int stage = static_cast<int>(i) / kLevels;
        const int index = static_cast<int>(i) % kLevels;
        const std::string name = SimJudge::levelName(stage, index);
        const auto found = solutions.find(name);
        const SimSolution* solution = found == solutions.end() ? nullptr : &found->second;
        const std::string file = (std::filesystem::path(levels) / (name + ".plist")).string();
        const Check c = checkLevel(file, stage, index, solution, resources);
        std::string out = std::string(c.passed ? "P" : "F") + c.line + "\n";
        // A level that fails its own checks is not measured further.
        if (c.passed && !goals.empty())
            out += SimJudge::measure(file, stage, index, solution, settings).toJson();
        return out;
    };
    const auto progress = [](std::size_t done, std::size_t all) {
        // The carriage return rewrites one line in place. It goes to stderr, which keeps the
        // report on stdout free of it.
        std::fprintf(stderr, "\rvalidating %zu/%zu", done, all);
        if (done == all) std::fputc('\n', stderr);
    };
    const std::vector<std::string> results = SimParallel::map(total, set.jobs, job, progress);
    int failed = 0;
    std::vector<SimFigures> figures;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::string& r = results[i];
        const std::size_t newline = r.find('\n');
        const std::string line = newline == std::string::npos ? r : r.substr(0, newline);
        // The condition covers both tests before the ?, so an empty result counts as failed just
        // like one marked F.
        failed += line.empty() || line[0] != 'P' ? 1 : 0;
        std::printf("%s\n", line.empty() ? "? FAIL no result" : line.c_str() + 1);
        SimFigures f;
        if (newline != std::string::npos && SimFigures::fromJson(r.substr(newline + 1), f))
            figures.push_back(f);
    }
    std::printf("%zu levels: %zu passed, %d failed\n", total, total - static_cast<std::size_t>(failed),
                failed);
    // Failed levels carry no figures, so goals judged now would rest on an incomplete set.
    if (failed) return 1;

    int short_ = 0;
    for (const SimGoals::Outcome& o : SimGoals::check(figures, goals)) {
        std::printf("goal %s: %s\n", o.name.c_str(), o.passed() ? "met" : o.report().c_str());
        short_ += o.passed() ? 0 : 1;
    }
    // Names the goals left out, so that a run with a shorter --goals list is not taken for a full
    // one.
    std::string skipped;
    for (const std::string& g : SimGoals::names())
        if (std::find(goals.begin(), goals.end(), g) == goals.end())
            skipped += (skipped.empty() ? "" : ", ") + g;
    if (!skipped.empty()) std::printf("goals skipped: %s\n", skipped.c_str());
    return short_ ? 1 : 0;
}
