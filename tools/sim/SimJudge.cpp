/*
 * Plays levels in the simulator, measures how they hold up and prints the figures with a summary
 * and the goals met or missed. main reads the options and stored solutions, then measureAll
 * spreads the levels over parallel jobs. For each level, measure makes a one-frame probe and uses
 * what it finds for the random plays, the naive play and the replays of the stored solution. Each
 * play is a fresh SimRun built from its own options, so plays share only the figures they fill.
 * Results come back from the jobs as JSON text, and a level without a readable result is kept with
 * an error.
 */
#include "SimJudge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "CNCompanion.h"
#include "CNEnemy.h"
#include "CNExplosive.h"
#include "CNLevelStarInfoTable.h"
#include "CNRole.h"
#include "CNWeaponIcon.h"
#include "LevelLayer.h"
#include "SimAim.h"
#include "SimGeometry.h"
#include "SimGoals.h"
#include "SimLevelSet.h"
#include "SimParallel.h"
#include "SimRun.h"
#include "SimTrace.h"
#include "cli/OptionReader.h"

namespace {

constexpr int kStages = 4;
constexpr int kLevels = 60;
constexpr int kDpi = 160;
constexpr float kPi = 3.14159265358979f;
constexpr float kWindowStep = 0.1f;
constexpr float kMaxWait = 3;
// Bombs and stabs leave the hand at 10 m/s and fall at 10 m/s/s; 32 points a metre.
constexpr float kLobSpeed = 10 * 32;
constexpr float kGravity = 10 * 32;

// Uniform numbers in [0, 1) from a seed, the same on every machine.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine(seed) {}
    // Keeps the top 53 of 64 bits, as many as a double holds exactly, and divides by 2^53. The
    // standard fixes this engine's output but not that of its distributions, so the scaling is
    // done by hand.
    double next() { return static_cast<double>(engine() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::mt19937_64 engine;
};

struct Level {
    std::string file;
    int stage = 0;
    int index = 0;
    std::string resources;
    // Two star marks, or empty to use the built-in table.
    std::vector<int> thresholds;
};

// Throws and waits start empty; each caller adds its own.
SimOptions optionsFor(const Level& level, std::uint64_t seed) {
    SimOptions o;
    o.levelFile = level.file;
    o.stage = level.stage;
    o.index = level.index;
    o.resourcesDir = level.resources;
    o.seed = seed;
    o.thresholds = level.thresholds;
    return o;
}

// True means the run finished without an error, not that the level was won. The options are taken
// by value, so a caller can go on using its own.
bool play(SimOptions o, SimResult& r, std::string& error) {
    SimRun run(std::move(o));
    return run.play(r, error) == SimRun::EXIT_OK;
}

// A failed run also answers false, so callers must look at the error to tell it from a play that
// merely fell short.
bool threeStars(const SimOptions& o, std::string& error) {
    SimResult r;
    return play(o, r, error) && r.won() && r.stars == 3;
}

// The aim of a weapon at `target` from `from`: straight for darts, the lower arc for bombs and
// stabs (45 degrees toward it when no arc reaches it). Degrees counter-clockwise from the right.
float naiveAim(int kind, const engine::Vec2& from, const engine::Vec2& target) {
    const float dx = target.x - from.x;
    const float dy = target.y - from.y;
    // Kinds 2 and 3 are the lobbed ones; the rest fly straight at the target.
    if (kind != 2 && kind != 3) return std::atan2(dy, dx) * 180 / kPi;
    const float x = std::fabs(dx);
    const float v2 = kLobSpeed * kLobSpeed;
    // The part under the root in the projectile formula, negative when the target is out of reach.
    // For a target 160 points away on the same height the lower arc comes to 15 degrees, or 165
    // when it lies to the left. Level targets beyond 320 points get the 45-degree fallback, as do
    // those straight above or below.
    const float disc = v2 * v2 - kGravity * (kGravity * x * x + 2 * dy * v2);
    float up = 45;
    if (disc >= 0 && x > 1e-3f) up = std::atan2(v2 - std::sqrt(disc), kGravity * x) * 180 / kPi;
    return dx >= 0 ? up : 180 - up;
}

// The naive player's next throw: at the nearest cage, explosive or enemy left.
bool naiveThrow(LevelLayer& layer, SimThrow& out) {
    const CNRole* role = layer.getRole();
    if (!role || layer.getWeaponQueue().empty()) return false;
    const engine::Vec2 from = role->getPosition();
    // Cages are looked up in their own container, enemies and explosives among the layer's direct
    // children. Those without a physics body are passed over, as are cages and enemies with no hit
    // points left.
    std::vector<engine::Vec2> targets;
    if (engine::Node* cages = layer.getContainer(LevelLayer::COMPANIONS)) {
        for (engine::Node* child : cages->getChildren()) {
            auto* c = dynamic_cast<CNCompanion*>(child);
            if (c && c->getPhysicsBody() && c->getHitPoints() > 0) targets.push_back(c->getPosition());
        }
    }
    for (engine::Node* child : layer.getChildren()) {
        if (auto* e = dynamic_cast<CNEnemy*>(child)) {
            if (!e->isDead() && e->getHitPoints() > 0 && e->getPhysicsBody())
                targets.push_back(e->getPosition());
        } else if (auto* x = dynamic_cast<CNExplosive*>(child)) {
            if (x->getPhysicsBody()) targets.push_back(x->getPosition());
        }
    }
    if (targets.empty()) return false;
    const auto nearer = [&](const engine::Vec2& a, const engine::Vec2& b) {
        return (a - from).length() < (b - from).length();
    };
    // On equal distances the first one found wins, so a cage goes before an enemy or explosive.
    const engine::Vec2 target = *std::min_element(targets.begin(), targets.end(), nearer);
    const int kind = layer.getWeaponQueue().front()->getKind();
    out = SimAim::touchFor(from.x, from.y, naiveAim(kind, from, target), kDpi);
    return true;
}

// The first level of a block puts its element on the only way to the goal: a win without it is
// a way round.
void countBypass(SimFigures& f, const SimResult& r) {
    if (!f.first || f.teaches.empty() || !r.won()) return;
    // The count starts below zero for "no win seen", and the first win moves it to 0. Without this
    // step that win would be added to the negative start.
    if (f.bypasses < 0) f.bypasses = 0;
    f.bypasses += SimTrace::read(r).teaches(f.teaches, false) ? 0 : 1;
}

// Plays seeds 1 to randomPlays, each with one throw for every weapon the probe counted. It stops
// at the first run that fails, leaving the counts reached so far.
void measureRandom(const Level& level, const SimResult& probe, const SimJudge::Settings& s, SimFigures& f,
                   std::string& error) {
    // The half-turn that faces the field: from straight down, through the field, to straight up.
    const bool facesRight = probe.roleX < 240;
    f.randomPlays = f.randomWins = f.randomThree = 0;
    for (int seed = 1; seed <= s.randomPlays; ++seed) {
        SimOptions o = optionsFor(level, static_cast<std::uint64_t>(seed));
        for (const float degrees :
             SimJudge::randomAngles(static_cast<std::uint64_t>(seed), f.weapons, facesRight))
            o.throws.push_back(SimAim::touchFor(probe.roleX, probe.roleY, degrees, kDpi));
        SimResult r;
        if (!play(o, r, error)) return;
        // Counted only after the run succeeded, so the win shares are of finished plays.
        ++f.randomPlays;
        f.randomWins += r.won() ? 1 : 0;
        f.randomThree += r.won() && r.stars == 3 ? 1 : 0;
        countBypass(f, r);
    }
}

// Twice the smaller one-sided turn of throw `i` (both sides stepped together) that still earns
// three stars; `cap` when neither side fails that far out.
float window(const SimOptions& base, const SimResult& probe, std::size_t i, float cap, std::string& error) {
    // The caller must know that the unturned throws earn three stars, as this is not tested here.
    // If a turn of 0.8 degrees is the first to fail on either side, the last good one was 0.7 and
    // the window is 1.4 degrees. Widths therefore come in steps of 0.2.
    const int steps = static_cast<int>(std::lround(cap / kWindowStep));
    for (int k = 1; k <= steps; ++k) {
        for (const float side : {-1.0f, 1.0f}) {
            SimOptions o = base;
            o.throws[i] = SimAim::turned(probe.roleX, probe.roleY, base.throws[i],
                                         side * static_cast<float>(k) * kWindowStep, kDpi);
            if (!threeStars(o, error)) return 2 * static_cast<float>(k - 1) * kWindowStep;
        }
    }
    return 2 * cap;
}

void measureSolution(const Level& level, const SimResult& probe, const SimSolution& solution,
                     const SimJudge::Settings& s, SimFigures& f, std::string& error) {
    SimOptions stored = optionsFor(level, 1);
    stored.throws = solution.throws;
    stored.waits = solution.waits;

    SimResult first;
    // Everything below describes this play, so if it fails the stored solution gets no further
    // figures.
    if (!play(stored, first, error)) return;
    const SimTrace trace = SimTrace::read(first);
    f.uses.assign(trace.uses.begin(), trace.uses.end());
    f.lastFreeRebounds = trace.lastFreeRebounds;
    f.longestChain = trace.longestChain;
    f.taught = !f.teaches.empty() && trace.teaches(f.teaches, f.storesWaits);
    const bool firstThree = first.won() && first.stars == 3;

    if (s.seeds) {
        f.seedPlays = s.seedPlays;
        f.seedThree = firstThree ? 1 : 0;
        // The first play already stands for seed 1, so ten seed plays need only nine more runs.
        for (int seed = 2; seed <= s.seedPlays; ++seed) {
            SimOptions o = stored;
            o.seed = static_cast<std::uint64_t>(seed);
            f.seedThree += threeStars(o, error) ? 1 : 0;
        }
        // A solution with stored waits depends on its timing, so random waits are tried only on
        // those without.
        if (!solution.storesWaits) {
            f.waitPlays = s.seedPlays;
            f.waitThree = 0;
            for (int seed = 1; seed <= s.seedPlays; ++seed) {
                SimOptions o = stored;
                o.seed = static_cast<std::uint64_t>(seed);
                // Drawn apart from the random player's directions.
                Draw draw(1000 + static_cast<std::uint64_t>(seed));
                // One wait of 0 to 3 for each throw, drawn from the seed, so a replay gets the
                // same waits.
                for (std::size_t t = 0; t < o.throws.size(); ++t)
                    o.waits.push_back(static_cast<float>(draw.next()) * kMaxWait);
                f.waitThree += threeStars(o, error) ? 1 : 0;
            }
        }
    }
    if (s.windows) {
        f.windowCap = 2 * s.windowCap;
        float cap = s.windowCap;
        for (std::size_t i = 0; i < stored.throws.size(); ++i) {
            // When the stored play itself misses three stars there is nothing to narrow, so every
            // window is 0.
            f.windows.push_back(firstThree ? window(stored, probe, i, cap, error) : 0);
            // Half a 1.5-degree window is always searched, so a narrow throw is still found.
            if (s.narrowestOnly) cap = std::max(0.8f, std::min(cap, f.windows.back() / 2));
        }
    }
}

}  // namespace

std::vector<float> SimJudge::randomAngles(std::uint64_t seed, int weapons, bool facesRight) {
    Draw draw(seed);
    std::vector<float> out;
    for (int w = 0; w < weapons; ++w) {
        // Facing right, a turn of 0 to 180 becomes -90 to 90, passing through 0 (right). Facing
        // left it becomes 270 down to 90, passing through 180 (left). Both go from straight down
        // to straight up.
        const float turn = static_cast<float>(draw.next()) * 180;
        out.push_back(facesRight ? turn - 90 : 270 - turn);
    }
    return out;
}

// Stage and index count from 0 here, so level 3-16 is "level215". The name serves both as the key
// of the solution and as the file name, so all three must agree.
std::string SimJudge::levelName(int stage, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "level%d%02d", stage, index);
    return name;
}

// The probe must come first: random play needs its weapon count, and the aiming needs the
// character's position. The solution may be null; random and naive play are still measured then,
// but the level is marked as having an error.
SimFigures SimJudge::measure(const std::string& file, int stage, int index, const SimSolution* solution,
                             const Settings& s) {
    SimFigures f;
    f.stage = stage;
    f.index = index;
    // Marks given in the settings go before those of the solution. If neither gives exactly two,
    // the built-in table decides below.
    const Level level{file, stage, index, s.resources,
                      !s.thresholds.empty() ? s.thresholds
                      : solution            ? solution->thresholds
                                            : std::vector<int>()};
    if (solution) {
        f.throws = static_cast<int>(solution->throws.size());
        f.breather = solution->breather;
        f.setPiece = solution->setPiece;
        f.first = solution->first;
        f.storesWaits = solution->storesWaits;
        f.teaches = solution->teaches;
    }
    SimOptions probeOptions = optionsFor(level, 1);
    probeOptions.maxFrames = 1;
    SimResult probe;
    std::string error;
    {
        SimRun run(probeOptions);
        if (s.geometry) {
            SimRun::FrameHooks hooks;
            // Before the first step: the level as it was laid out.
            hooks.before = [&](LevelLayer& layer) {
                // The hook may be called again, but the layout is judged only once, as it first
                // stood.
                if (f.geometryChecked) return;
                f.geometry = SimGeometry::problems(layer, stage);
                f.geometryChecked = true;
            };
            run.setFrameHooks(hooks);
        }
        if (run.play(probe, error) != SimRun::EXIT_OK) {
            f.error = error;
            return f;
        }
    }
    // The probe makes no throws, so what is left is the level's whole supply.
    f.weapons = probe.weaponsLeft;
    f.cages = probe.companions;
    const CNLevelStarInfoTable::Thresholds marks =
        level.thresholds.size() == 2
            ? CNLevelStarInfoTable::Thresholds{level.thresholds[0], level.thresholds[1]}
            : CNLevelStarInfoTable::thresholds(stage, index);
    // Asks what 2000 for each cage would earn: with three cages, 6000 is held against the marks.
    f.allWinsThree = f.cages > 0 && CNLevelStarInfoTable::starsFor(marks, 2000 * f.cages) == 3;

    if (s.random) measureRandom(level, probe, s, f, error);
    if (s.naive) {
        SimRun naive(optionsFor(level, 1));
        naive.setChooser(naiveThrow);
        SimResult r;
        if (naive.play(r, error) == SimRun::EXIT_OK) {
            // A loss is stored as 0 stars, which sets it apart from a naive play that was never
            // measured.
            f.naiveStars = r.won() ? r.stars : 0;
            countBypass(f, r);
        }
    }
    if (!solution) {
        f.error = "no stored solution";
        return f;
    }
    measureSolution(level, probe, *solution, s, f, error);
    // The figures gathered so far are kept, but the goals that judge single levels will report
    // only the error.
    if (!error.empty()) f.error = error;
    return f;
}

std::vector<SimFigures> SimJudge::measureAll(const std::string& levels,
                                             const std::map<std::string, SimSolution>& solutions,
                                             const Settings& settings, int jobs, const char* progress,
                                             const std::vector<int>& picked) {
    // No picks means the whole set of 240. The results keep the order of this list.
    std::vector<int> order = picked;
    if (order.empty())
        for (int i = 0; i < kStages * kLevels; ++i) order.push_back(i);
    const std::size_t total = order.size();
    const auto job = [&](std::size_t i) {
        // Undoes the numbering of parseLevelList: 135 is stage 2, index 15, both from 0.
        const int stage = order[i] / kLevels;
        const int index = order[i] % kLevels;
        const std::string name = levelName(stage, index);
        const auto found = solutions.find(name);
        const std::string file = (std::filesystem::path(levels) / (name + ".plist")).string();
        return measure(file, stage, index, found == solutions.end() ? nullptr : &found->second, settings)
            .toJson();
    };
    const auto show = [progress](std::size_t done, std::size_t all) {
        // Goes to the error stream and rewrites its own line, so the figures on standard output
        // stay free of it.
        std::fprintf(stderr, "\r%s %zu/%zu", progress, done, all);
        if (done == all) std::fputc('\n', stderr);
    };
    const std::vector<std::string> texts = SimParallel::map(total, jobs, job, show);
    std::vector<SimFigures> all(total);
    for (std::size_t i = 0; i < total; ++i) {
        if (!SimFigures::fromJson(texts[i], all[i])) {
            // Stage and index are filled in again so that the level can still be named and counted
            // under its stage.
            all[i].stage = order[i] / kLevels;
            all[i].index = order[i] % kLevels;
            all[i].error = "no result (the worker died)";
        }
    }
    return all;
}

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string percent(int part, int whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

}  // namespace

// Gives one line a stage. Random shares are taken over all plays of the stage, not averaged by
// level, while the naive and bank-shot counts are out of the judged levels from 1-21 on.
std::vector<std::string> SimJudge::summary(const std::vector<SimFigures>& all) {
    std::vector<std::string> out;
    for (int stage = 0; stage < kStages; ++stage) {
        int levels = 0, plays = 0, wins = 0, three = 0, everWon = 0, naiveThree = 0, late = 0, bank = 0;
        int seedFail = 0, waitFail = 0, narrow = 0, tooMany = 0, singles = 0, breathers = 0, errors = 0;
        std::vector<double> narrowest;
        double pages[4] = {0, 0, 0, 0};
        int pageCount[4] = {0, 0, 0, 0};
        for (const SimFigures& f : all) {
            if (f.stage != stage) continue;
            ++levels;
            // A level with an error counts among the levels and the errors but in no other figure,
            // so half-measured values cannot shift the shares and means.
            if (!f.error.empty()) {
                ++errors;
                continue;
            }
            if (f.randomPlays > 0) {
                plays += f.randomPlays;
                wins += f.randomWins;
                three += f.randomThree;
                everWon += f.randomWins > 0 ? 1 : 0;
            }
            if (stage > 0 || f.index >= 20) {
                ++late;
                naiveThree += f.naiveStars == 3 ? 1 : 0;
                bank += f.bankShot() ? 1 : 0;
            }
            seedFail += f.seedPlays > 0 && f.seedThree < f.seedPlays ? 1 : 0;
            waitFail += f.waitPlays > 0 && f.waitThree < f.waitPlays ? 1 : 0;
            if (!f.windows.empty()) {
                narrowest.push_back(f.narrowest());
                // The limits of 1.5 degrees, 5 weapons and 15 levels a page are written out in
                // this function. They repeat constants of SimGoals.cpp, so change both together.
                narrow += f.narrowest() < 1.5f ? 1 : 0;
            }
            tooMany += f.weapons > 5 ? 1 : 0;
            singles += f.throws == 1 ? 1 : 0;
            breathers += f.breather ? 1 : 0;
            // The index must lie in 0 to 59, or this writes outside the four pages.
            pages[f.index / 15] += f.difficulty();
            ++pageCount[f.index / 15];
        }
        char line[512];
        std::snprintf(line, sizeof line,
                      "stage %d: %d levels; random wins %s, three stars %s, %d levels won at random; naive "
                      "three stars %d/%d; bank-shot last free %d/%d; seeds short %d, waits short %d; median "
                      "narrowest window %.1f, %d under 1.5; more than 5 weapons %d; one throw %d; breathers "
                      "%d; difficulty by page %.1f %.1f %.1f %.1f%s",
                      stage + 1, levels, percent(wins, plays).c_str(), percent(three, plays).c_str(), everWon,
                      naiveThree, late, bank, late, seedFail, waitFail, median(narrowest), narrow, tooMany,
                      singles, breathers, pageCount[0] ? pages[0] / pageCount[0] : 0,
                      pageCount[1] ? pages[1] / pageCount[1] : 0, pageCount[2] ? pages[2] / pageCount[2] : 0,
                      pageCount[3] ? pages[3] / pageCount[3] : 0,
                      errors ? ("; " + std::to_string(errors) + " not judged").c_str() : "");
        out.push_back(line);
    }
    return out;
}

// Turns "1-2,3-16" into 1 and 135, sorted and without repeats. An empty item fails the whole list,
// so neither an empty text nor a trailing comma is accepted.
bool SimJudge::parseLevelList(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        int stage = 0, level = 0;
        char tail = 0;
        // The extra character catches leftovers: "1-2x" reads three fields and is refused, while a
        // clean item reads exactly two.
        if (std::sscanf(item.c_str(), "%d-%d%c", &stage, &level, &tail) != 2 || stage < 1 ||
            stage > kStages || level < 1 || level > kLevels)
            return false;
        const int i = (stage - 1) * kLevels + level - 1;
        if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
        start = comma + 1;
    }
    std::sort(out.begin(), out.end());
    return !out.empty();
}

// Returns 2 for bad options, 1 when the solutions cannot be loaded and 0 otherwise, even if goals
// are missed; callers must read the output for that.
int SimJudge::main(const std::vector<std::string>& args, const std::string& defaultResources) {
    SimLevelSet set;
    set.resources = defaultResources;
    bool json = false;
    std::vector<int> picked;
    std::string error;
    cli::OptionReader reader(args);
    std::string value;
    while (reader.next()) {
        const std::string& name = reader.name();
        if (name == "--json") {
            json = reader.flag();
            continue;
        }
        if (name != "--only" && !SimLevelSet::isOption(name)) {
            reader.unknown();
            break;
        }
        if (!reader.value(&value)) break;
        if (name == "--only") {
            if (!parseLevelList(value, picked)) reader.invalid("takes levels as S-L,S-L", value);
        } else if (set.take(name, value, error) < 0) {
            reader.fail(error);
        }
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
    Settings settings;
    settings.resources = set.resources;
    settings.thresholds = set.thresholds;
    const std::vector<SimFigures> all =
        measureAll(set.levels, solutions, settings, set.jobs, "judging", picked);
    if (json) {
        // For tools: one object a level, with the difficulty worked out.
        for (const SimFigures& f : all) {
            // Drops the closing brace and adds the difficulty with a new one, which relies on the
            // text ending in that brace and holding at least one other field.
            const std::string text = f.toJson();
            char difficulty[48];
            std::snprintf(difficulty, sizeof difficulty, ",\"difficulty\":%.3f}", f.difficulty());
            std::printf("%s%s\n", text.substr(0, text.size() - 1).c_str(), difficulty);
        }
        // JSON output ends here, without the summary or the goals.
        return 0;
    }
    for (const SimFigures& f : all) {
        std::printf("%s\n", f.line().c_str());
        // A designer looking at a few levels wants to know what is out of place.
        if (!picked.empty())
            for (const std::string& g : f.geometry) std::printf("  %s\n", g.c_str());
    }
    // A few levels say nothing of a stage, a page or the whole set.
    std::vector<std::string> goals;
    for (const std::string& g : SimGoals::names())
        if (picked.empty() || SimGoals::isPerLevel(g)) goals.push_back(g);
    if (picked.empty())
        for (const std::string& l : summary(all)) std::printf("%s\n", l.c_str());
    for (const SimGoals::Outcome& o : SimGoals::check(all, goals))
        std::printf("goal %s: %s\n", o.name.c_str(), o.passed() ? "met" : o.report().c_str());
    return 0;
}
