/*
 * Finds winning throws by a beam search over angles, one throw deeper at a time. Each round
 * extends the kept partial plays with candidate aims, replays them all from the start, possibly in
 * parallel, and keeps the best few for the next round. The role's position, read once by a short
 * play without throws, turns angles into touch points, so that step has to come before anything is
 * evaluated. The command entry turns given throws into hints, checks that the level loads, and
 * prints the answer as JSON.
 */
#include "SimSolve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "SimAim.h"
#include "SimParallel.h"
#include "SimRun.h"
#include "cli/OptionReader.h"

namespace {

// One candidate: the angles of all its throws so far, in degrees, and how its replay ended.
struct Play {
    std::vector<float> angles;
    bool won = false;
    int caged = 0;
    int score = 0;
    int stars = 0;
    int margin = 0;  // neighbours within half a degree that end the same way
};

// Winning first, then fewer caged companions, then score; ties keep the earlier (smaller) aim.
bool better(const Play& a, const Play& b) {
    if (a.won != b.won) return a.won;
    if (a.caged != b.caged) return a.caged < b.caged;
    if (a.score != b.score) return a.score > b.score;
    return a.margin > b.margin;
}

// Stars are left out of the comparison; outcome, caged companions and score decide.
bool sameEnd(const Play& a, const Play& b) {
    return a.won == b.won && a.caged == b.caged && a.score == b.score;
}

// How robust each aim of a fine sweep is: how many of its neighbours within 0.5 degrees (same
// earlier throws) end the same way.
void rateMargins(std::vector<Play>& plays) {
    // In a single sweep at quarter degree steps, an aim in the middle can count four neighbours,
    // two on each side, while one at the edge can count only two.
    for (Play& p : plays) {
        p.margin = 0;
        for (const Play& q : plays) {
            if (&p == &q || q.angles.size() != p.angles.size()) continue;
            // Compares every angle but the last, so each play needs at least one. The small
            // tolerance in the next test keeps a neighbour at exactly half a degree despite float
            // rounding.
            if (!std::equal(p.angles.begin(), p.angles.end() - 1, q.angles.begin())) continue;
            if (std::fabs(q.angles.back() - p.angles.back()) <= 0.5f + 1e-4f && sameEnd(p, q)) ++p.margin;
        }
    }
}

std::vector<SimThrow> touches(const std::vector<float>& angles, float rx, float ry, int dpi) {
    std::vector<SimThrow> out;
    for (float a : angles) out.push_back(SimAim::touchFor(rx, ry, a, dpi));
    return out;
}

// The parallel map hands results back as strings, so a play travels as four numbers, for example
// "1 0 4200 3". evaluate reads them in this same order.
std::string encode(const SimResult& r) {
    return std::string(r.won() ? "1" : "0") + " " + std::to_string(r.companions) + " " +
           std::to_string(r.score) + " " + std::to_string(r.stars);
}

class Search {
public:
    Search(const SimOptions& o, const SimSolve::Settings& s, bool progress)
        : level(o), settings(s), show(progress) {}

    // Plays up to 60 frames without throws to learn where the role stands and how many weapons
    // there are. It sets rx and ry, which every later conversion from angle to touch uses.
    bool prepare(int& weapons) {
        SimResult r;
        std::string error;
        SimOptions o = level;
        o.throws.clear();
        o.throwsAt.clear();
        o.maxFrames = 60;
        SimRun run(o);
        if (run.play(r, error) != SimRun::EXIT_OK) return false;
        rx = r.roleX;
        ry = r.roleY;
        weapons = r.weaponsLeft;
        return true;
    }

    std::vector<Play> evaluate(const std::vector<std::vector<float>>& candidates, int depth) {
        // Each job copies the options and builds its own SimRun, so candidates share no play
        // state. The whole list of throws is replayed, not just the newest one.
        const auto job = [&](std::size_t i) {
            SimOptions o = level;
            o.throws = touches(candidates[i], rx, ry, level.dpi);
            o.throwsAt.clear();
            SimResult r;
            std::string error;
            SimRun run(o);
            // A play that cannot run counts as lost with 999 caged, which ranks it behind real
            // results without ending the search.
            if (run.play(r, error) != SimRun::EXIT_OK) return std::string("0 999 0 0");
            return encode(r);
        };
        const auto progress = [&](std::size_t done, std::size_t all) {
            if (show && (done % 20 == 0 || done == all))
                std::fprintf(stderr, "\rsolve: throw %d, play %zu/%zu   ", depth, done, all);
        };
        const std::vector<std::string> out =
            SimParallel::map(candidates.size(), settings.jobs, job, progress);
        std::vector<Play> plays;
        // Results are matched to candidates by position, so the map has to return them in the
        // order of the indexes.
        for (std::size_t i = 0; i < out.size(); ++i) {
            Play p;
            p.angles = candidates[i];
            int won = 0;
            std::istringstream in(out[i]);
            in >> won >> p.caged >> p.score >> p.stars;
            p.won = won == 1;
            plays.push_back(p);
        }
        return plays;
    }

    // The stable sort leaves equal plays in the order they were tried, which makes the choice
    // repeatable.
    std::vector<Play> bestOf(std::vector<Play> plays, std::size_t n) {
        std::stable_sort(plays.begin(), plays.end(), better);
        if (plays.size() > n) plays.resize(n);
        return plays;
    }

    bool run(SimSolution& answer) {
        int weapons = 0;
        if (!prepare(weapons) || weapons < 1) return false;
        // The search starts from one play without throws; its 999 caged makes it lose to any real
        // result.
        std::vector<Play> beam{Play{}};
        beam[0].caged = 999;
        Play best = beam[0];
        for (int depth = 1; depth <= weapons; ++depth) {
            // Hint n belongs to throw n. Throws beyond the last hint fall through to the full
            // search below.
            if (static_cast<std::size_t>(depth) <= settings.hints.size()) {
                const float hint = SimAim::angleOf(rx, ry, settings.hints[depth - 1], level.dpi);
                std::vector<std::vector<float>> around;
                for (const Play& p : beam) {
                    // With the defaults this runs from -2 to +2 in quarter degrees, 17 aims for
                    // each kept play. The tolerance keeps the upper end in when added steps drift
                    // slightly above it.
                    for (float d = -settings.fineSpan; d <= settings.fineSpan + 1e-4f;
                         d += settings.fineStep) {
                        around.push_back(p.angles);
                        around.back().push_back(hint + d);
                    }
                }
                std::vector<Play> swept = evaluate(around, depth);
                rateMargins(swept);
                beam = bestOf(swept, static_cast<std::size_t>(settings.keep));
                // Replaced only by a strictly better play, so on a tie the one with fewer throws
                // stays.
                if (!beam.empty() && better(beam.front(), best)) best = beam.front();
                if (best.won) break;
                continue;
            }
            std::vector<std::vector<float>> coarse;
            for (const Play& p : beam) {
                // Stops short of 180 because that is the same direction as -180. At 3 degrees this
                // gives 120 aims for each kept play, or 360 for three.
                for (float a = -180; a < 180; a += settings.coarseStep) {
                    coarse.push_back(p.angles);
                    coarse.back().push_back(a);
                }
            }
            std::vector<Play> picks =
                bestOf(evaluate(coarse, depth), static_cast<std::size_t>(settings.keep));
            std::vector<std::vector<float>> fine;
            for (const Play& p : picks) {
                const float centre = p.angles.back();
                for (float d = -settings.fineSpan; d <= settings.fineSpan + 1e-4f; d += settings.fineStep) {
                    fine.push_back(p.angles);
                    // The picks already contain this round's throw, so its angle is replaced here,
                    // not appended.
                    fine.back().back() = centre + d;
                }
            }
            std::vector<Play> refined = evaluate(fine, depth);
            rateMargins(refined);
            // The coarse picks join after the rating, so they neither count as neighbours nor get
            // a margin of their own. Placed last, they also lose ties to refined aims.
            refined.insert(refined.end(), picks.begin(), picks.end());
            beam = bestOf(refined, static_cast<std::size_t>(settings.keep));
            if (!beam.empty() && better(beam.front(), best)) best = beam.front();
            // A win ends the search at this depth; longer lists of throws are not tried for a
            // higher score.
            if (best.won) break;
        }
        if (show) std::fputc('\n', stderr);
        // Filled in without a win too, so the caller gets the best partial play along with the
        // false result.
        answer.throws = touches(best.angles, rx, ry, level.dpi);
        answer.score = best.score;
        answer.stars = best.stars;
        return best.won;
    }

private:
    SimOptions level;
    SimSolve::Settings settings;
    bool show;
    float rx = 0;
    float ry = 0;
};

}  // namespace

bool SimSolve::solve(const SimOptions& level, const Settings& settings, SimSolution& best,
                     bool showProgress) {
    Search search(level, settings, showProgress);
    return search.run(best);
}

int SimSolve::main(const std::vector<std::string>& args, const std::string& defaultResources) {
    Settings settings;
    std::vector<std::string> rest;
    cli::OptionReader reader(args);
    std::string value;
    while (reader.next()) {
        const std::string& name = reader.name();
        if (name != "--jobs" && !SimOptions::isOption(name)) {
            reader.unknown();
            break;
        }
        if (!reader.value(&value)) break;
        if (name != "--jobs") {
            // Everything but --jobs is passed on as name and value for SimOptions::parse, which
            // checks the values.
            rest.insert(rest.end(), {name, value});
            continue;
        }
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || n < 1 || n > 256) reader.invalid("must be 1..256", value);
        settings.jobs = static_cast<int>(n);
    }
    if (reader.failed()) {
        std::fprintf(stderr, "vexmoor-sim: %s\n", reader.error().c_str());
        return 2;
    }
    SimOptions options;
    std::string error;
    if (!SimOptions::parse(rest, defaultResources, options, error)) {
        std::fprintf(stderr, "vexmoor-sim: %s\n", error.c_str());
        return 2;
    }
    if (!options.throwsAt.empty()) {
        std::fprintf(stderr, "vexmoor-sim: solve finds the throws itself; drop --throw-at\n");
        return 2;
    }
    // Throws given by the user only guide the search. They are cleared from the options so that
    // the probe below starts without them.
    settings.hints = options.throws;
    options.throws.clear();
    SimResult probe;
    {
        SimOptions o = options;
        // A single frame is enough to show whether the level can be played. It is done here
        // because solve returns only false, while this play gives a reason and an exit code.
        o.maxFrames = 1;
        SimRun run(o);
        const int code = run.play(probe, error);
        if (code != SimRun::EXIT_OK) {
            std::fprintf(stderr, "vexmoor-sim: %s\n", error.c_str());
            return code;
        }
    }
    SimSolution best;
    const bool solved = solve(options, settings, best, true);
    const std::string body = SimSolutions::toJson(best);
    // Skips the opening brace of the solution's JSON so that "solved" becomes its first field. An
    // unsolved level also exits with 0, so callers have to read that field.
    std::printf("{\"solved\":%s,%s\n", solved ? "true" : "false", body.c_str() + 1);
    return 0;
}
