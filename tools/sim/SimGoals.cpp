/*
 * Checks measured levels against a fixed list of named goals and words each shortfall as a line of
 * text. The table in goals() ties a goal's name to its check, the measurements it needs and
 * whether it judges levels singly. Single-level checks return an empty string for a pass and are
 * wrapped by eachLevel; the rest read the whole set and add their own lines. needs() tells a
 * caller what to measure before check() is handed the figures. The code here counts stages and
 * levels from 0 but adds 1 when it prints them.
 */
#include "SimGoals.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kStages = 4;
// Levels a page: a stage of 60 has four pages, each closing with a set piece.
constexpr int kPage = 15;
constexpr float kNarrowestWindow = 1.5f;
constexpr int kMaxWeapons = 5;

std::string rate(int part, int whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", part, whole);
    return text;
}

// One decimal only, so a failure may print the same number twice: 2.36 and 2.44 both read 2.4,
// though the check compared the full values.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two, so 1, 2, 4, 8
// gives 3; an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool fromLevel21(const SimFigures& f) {
    return f.stage > 0 || f.index >= 20;
}

using Failures = std::vector<std::string>;
using Check = std::function<void(const std::vector<SimFigures>&, Failures&)>;

// A check of every judged level on its own; a level not judged fails it.
Check eachLevel(const std::function<std::string(const SimFigures&)>& fault) {
    // Captured by copy: the caller's function object is a temporary that is gone by the time the
    // stored check runs.
    return [fault](const std::vector<SimFigures>& all, Failures& out) {
        for (const SimFigures& f : all) {
            const std::string why = f.error.empty() ? fault(f) : "not judged: " + f.error;
            if (!why.empty()) out.push_back(f.tag() + " " + why);
        }
    };
}

// Too many wins and too many three-star wins are tested apart and may both be reported. Of 100
// plays, 31 wins fail, or 61 on a breather. A level without random plays fails instead of passing
// unseen.
std::string randomPlay(const SimFigures& f) {
    if (f.randomPlays <= 0) return "no random play";
    // 30 % and 3 % of plays; a breather may give 60 % and 15 %.
    const double winCap = f.breather ? 0.60 : 0.30;
    const double threeCap = f.breather ? 0.15 : 0.03;
    std::string why;
    if (f.randomWins > winCap * f.randomPlays) why = "random play wins " + rate(f.randomWins, f.randomPlays);
    if (f.randomThree > threeCap * f.randomPlays)
        why += (why.empty() ? "" : ", ") + std::string("three stars ") + rate(f.randomThree, f.randomPlays);
    if (!why.empty() && f.breather) why += " (breather)";
    return why;
}

// When every win earns three stars, the win share has to meet the 3 % limit that other levels have
// for three stars. A breather cannot have this property at all, whatever its random play did.
std::string anyWinThree(const SimFigures& f) {
    if (!f.allWinsThree) return "";
    if (f.breather) return "any win is three stars, so it cannot be a breather";
    if (f.randomPlays > 0 && f.randomWins > 0.03 * f.randomPlays)
        return "any win is three stars and random play wins " + rate(f.randomWins, f.randomPlays);
    return "";
}

// Only a three-star naive win fails; a loss, or a win with fewer stars, passes. A negative star
// count means the naive play was not measured.
std::string naive(const SimFigures& f) {
    if (!fromLevel21(f)) return "";
    if (f.naiveStars < 0) return "no naive play";
    return f.naiveStars == 3 ? "the naive player earns three stars" : "";
}

// One replay short of three stars is enough to fail. The random-wait part is skipped when
// waitPlays is 0, as it is for solutions that store their own waits.
std::string tenSeeds(const SimFigures& f) {
    if (f.seedPlays <= 0) return "no seed replay";
    std::string why;
    if (f.seedThree < f.seedPlays) why = "three stars on " + rate(f.seedThree, f.seedPlays) + " seeds";
    if (f.waitPlays > 0 && f.waitThree < f.waitPlays)
        why +=
            (why.empty() ? "" : ", ") + std::string("with random waits on ") + rate(f.waitThree, f.waitPlays);
    return why;
}

std::string aimWindow(const SimFigures& f) {
    // A level whose solution has throws must have windows, so a missing measurement fails; with no
    // throws there is nothing to measure.
    if (f.windows.empty()) return f.throws > 0 ? "no aim windows" : "";
    std::string why;
    for (std::size_t i = 0; i < f.windows.size(); ++i) {
        if (f.windows[i] >= kNarrowestWindow) continue;
        why += (why.empty() ? "aim window " : ", ") + std::string("throw ") + std::to_string(i + 1) + " " +
               number(f.windows[i]) + " deg";
    }
    return why;
}

std::string weapons(const SimFigures& f) {
    return f.weapons > kMaxWeapons ? std::to_string(f.weapons) + " weapons" : "";
}

std::string taught(const SimFigures& f) {
    if (f.teaches.empty() || f.taught) return "";
    return "teaches " + f.teaches + " but the stored play does not use it";
}

std::string firstAlone(const SimFigures& f) {
    // Only the first level of a block that teaches something is held to this. A negative count
    // means no win was seen to judge, and passes.
    if (!f.first || f.teaches.empty()) return "";
    if (f.bypasses > 0)
        return std::to_string(f.bypasses) + " random or naive wins do without " + f.teaches +
               ", the element its block opens with";
    return "";
}

// Shows the first problem and counts the rest: three problems end in "(and 2 more)".
std::string geometry(const SimFigures& f) {
    if (!f.geometryChecked) return "shape not checked";
    return f.geometry.empty()
               ? ""
               : f.geometry.front() + (f.geometry.size() > 1
                                           ? " (and " + std::to_string(f.geometry.size() - 1) + " more)"
                                           : "");
}

// At least half of the late levels must end on a bank shot. A full set has 40 + 3 * 60 = 220 of
// them, so 110 pass and 109 fail. A level that was not judged still counts in the total.
void bankShot(const std::vector<SimFigures>& all, Failures& out) {
    int late = 0, bank = 0;
    for (const SimFigures& f : all) {
        if (!fromLevel21(f)) continue;
        ++late;
        bank += f.error.empty() && f.bankShot() ? 1 : 0;
    }
    if (2 * bank < late)
        out.push_back("the last cage is freed after a rebound in " + rate(bank, late) +
                      " levels from 1-21 on");
}

// The median must fall strictly from each stage to the next, so equal medians fail. Levels without
// windows are left out of it.
void windowTrend(const std::vector<SimFigures>& all, Failures& out) {
    double before = 0;
    for (int stage = 0; stage < kStages; ++stage) {
        std::vector<double> narrowest;
        for (const SimFigures& f : all)
            if (f.stage == stage && !f.windows.empty()) narrowest.push_back(f.narrowest());
        const double m = median(narrowest);
        if (stage > 0 && m >= before)
            out.push_back("stage " + std::to_string(stage + 1) + " median narrowest window " + number(m) +
                          " is not below stage " + std::to_string(stage) + "'s " + number(before));
        before = m;
    }
}

void breathers(const std::vector<SimFigures>& all, Failures& out) {
    for (int stage = 0; stage < kStages; ++stage) {
        std::vector<bool> marked(60, false);
        for (const SimFigures& f : all)
            if (f.stage == stage && f.index >= 0 && f.index < 60) marked[f.index] = f.breather;
        // Slides over every run of five levels within a stage, so two breathers must stand at
        // least five apart. Breathers at 1-3 and 1-6 give two lines, for 1-2..6 and 1-3..7,
        // because both runs hold the pair.
        for (int start = 0; start + 5 <= 60; ++start) {
            const int n =
                static_cast<int>(std::count(marked.begin() + start, marked.begin() + start + 5, true));
            if (n > 1) {
                out.push_back(std::to_string(stage + 1) + "-" + std::to_string(start + 1) + ".." +
                              std::to_string(start + 5) + " hold " + std::to_string(n) + " breathers");
            }
        }
    }
}

// The page mean takes in breathers and must rise strictly within a stage; the first page has
// nothing to beat. Breathers are then held against the mean of the page's other levels, so they
// cannot weigh on their own yardstick.
void difficultyRises(const std::vector<SimFigures>& all, Failures& out) {
    for (int stage = 0; stage < kStages; ++stage) {
        double before = 0;
        for (int page = 0; page < 60 / kPage; ++page) {
            double sum = 0, hard = 0;
            int n = 0, hardCount = 0;
            for (const SimFigures& f : all) {
                if (f.stage != stage || f.index / kPage != page) continue;
                sum += f.difficulty();
                ++n;
                if (!f.breather) {
                    hard += f.difficulty();
                    ++hardCount;
                }
            }
            const double mean = n ? sum / n : 0;
            const std::string name = std::to_string(stage + 1) + "-" + std::to_string(page * kPage + 1) +
                                     ".." + std::to_string(page * kPage + kPage);
            if (page > 0 && mean <= before)
                out.push_back(name + " mean difficulty " + number(mean) + " is not above the page before (" +
                              number(before) + ")");
            before = mean;
            const double hardMean = hardCount ? hard / hardCount : 0;
            for (const SimFigures& f : all) {
                // A mean of equal scores may round a hair below them: equal is not lighter.
                if (f.stage == stage && f.index / kPage == page && f.breather &&
                    f.difficulty() >= hardMean - 1e-9)
                    out.push_back(f.tag() + " breather difficulty " + number(f.difficulty()) +
                                  " is not below its page's other levels (" + number(hardMean) + ")");
            }
        }
    }
}

void setPieces(const std::vector<SimFigures>& all, Failures& out) {
    for (int stage = 0; stage < kStages; ++stage) {
        const SimFigures* last = nullptr;
        // Below zero, so that a level of difficulty 0 can still become the hardest.
        double hardest = -1;
        const SimFigures* hardestLevel = nullptr;
        for (const SimFigures& f : all) {
            if (f.stage != stage) continue;
            if ((f.index + 1) % kPage == 0 && !f.setPiece)
                out.push_back(f.tag() + " is not marked a set piece");
            if (f.index == 59) last = &f;
            if (f.index != 59 && f.difficulty() > hardest) {
                hardest = f.difficulty();
                hardestLevel = &f;
            }
        }
        // Without level 60 in the figures there is nothing to hold against the rest of the stage.
        if (!last) continue;
        if (last->throws < 4)
            out.push_back(last->tag() + " takes " + std::to_string(last->throws) + " throws, not 4 or more");
        if (hardestLevel && last->difficulty() <= hardest)
            out.push_back(last->tag() + " difficulty " + number(last->difficulty()) + " is not above " +
                          hardestLevel->tag() + "'s " + number(hardest));
    }
}

// The table fills this by position: needs are random, naive, seeds, windows, geometry, in that
// order. An empty set asks for nothing beyond the replay of the stored play, and perLevel must be
// given as false for a check of the whole set.
struct Goal {
    const char* name;
    Check check;
    SimGoals::Needs needs;
    bool perLevel = true;
};

const std::vector<Goal>& goals() {
    static const std::vector<Goal> all = {
        {"random_play", eachLevel(randomPlay), {true, false, false, false, false}},
        {"any_win_three", eachLevel(anyWinThree), {true, false, false, false, false}},
        {"naive", eachLevel(naive), {false, true, false, false, false}},
        {"bank_shot", bankShot, {}, false},
        {"ten_seeds", eachLevel(tenSeeds), {false, false, true, false, false}},
        {"aim_window", eachLevel(aimWindow), {false, false, false, true, false}},
        {"window_trend", windowTrend, {false, false, false, true, false}, false},
        {"weapons", eachLevel(weapons), {}},
        {"breathers", breathers, {}, false},
        {"taught", eachLevel(taught), {}},
        {"first_alone", eachLevel(firstAlone), {true, true, false, false, false}},
        {"difficulty_rises", difficultyRises, {true, false, false, true, false}, false},
        {"set_pieces", setPieces, {true, false, false, true, false}, false},
        {"geometry", eachLevel(geometry), {false, false, false, false, true}},
    };
    return all;
}

}  // namespace

std::string SimGoals::Outcome::report() const {
    std::string out = std::to_string(failures.size()) + " short";
    for (std::size_t i = 0; i < failures.size() && i < 3; ++i) out += (i ? "; " : ": ") + failures[i];
    if (failures.size() > 3) out += "; ...";
    return out;
}

const std::vector<std::string>& SimGoals::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> n;
        for (const Goal& g : goals()) n.push_back(g.name);
        return n;
    }();
    return list;
}

bool SimGoals::isGoal(const std::string& name) {
    const auto& n = names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

bool SimGoals::isPerLevel(const std::string& name) {
    for (const Goal& g : goals())
        if (name == g.name) return g.perLevel;
    return false;
}

// Joins the needs of all chosen goals; unknown names are passed over and add nothing.
SimGoals::Needs SimGoals::needs(const std::vector<std::string>& chosen) {
    Needs n;
    for (const Goal& g : goals()) {
        if (std::find(chosen.begin(), chosen.end(), g.name) == chosen.end()) continue;
        n.random |= g.needs.random;
        n.naive |= g.needs.naive;
        n.seeds |= g.needs.seeds;
        n.windows |= g.needs.windows;
        n.geometry |= g.needs.geometry;
    }
    return n;
}

// Outcomes come in table order, not in the order chosen, and a name given twice yields one
// outcome. Unknown names are dropped silently, so test them with isGoal first.
std::vector<SimGoals::Outcome> SimGoals::check(const std::vector<SimFigures>& all,
                                               const std::vector<std::string>& chosen) {
    std::vector<Outcome> out;
    for (const Goal& g : goals()) {
        if (std::find(chosen.begin(), chosen.end(), g.name) == chosen.end()) continue;
        Outcome o;
        o.name = g.name;
        g.check(all, o.failures);
        out.push_back(std::move(o));
    }
    return out;
}
