// Frame update against bare Box2D. The five levels with the most bodies play their stored
// solutions, each three times; every 40 frames the level's world is copied body by body and
// fixture by fixture into a bare world (no contact listener, no game), which is stepped once to
// find its contacts and then side by side with the game for a window of 20 frames. The figures
// are the game's whole frame (step, elements, actions, scheduler; nothing drawn) over the bare
// world's step: the median frame against the median step (a level in play), and the sums over
// every frame of the windows (with the frames of events: shattering panes, score bubbles, the
// results).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchMain.h"
#include "LevelLayer.h"
#include "RealLevels.h"
#include "SimRun.h"
#include "SimSolutions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/runtime/Director.h"

namespace {

// The monotonic clock, read without a system call: its cost is nothing beside a step of a few
// microseconds. A frame taken from this program by another shows in the sums, not the medians.
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr int HEAVIEST = 5;
constexpr std::uint64_t WINDOW_EVERY = 40;
constexpr std::uint64_t WINDOW_FRAMES = 20;
// Each level is played this many times, the five in turn; the frames of all plays are pooled, so
// a moment of another program's work on a shared machine moves the medians little.
constexpr int PLAYS = 3;

struct Heavy {
    int stage = 0;
    int index = 0;
    int bodies = 0;
    double gameSeconds = 0;
    double bareSeconds = 0;
    std::uint64_t frames = 0;
    std::vector<double> gameFrames, bareFrames;
    // Over every frame of the windows, the frames of events (a pane shattering into particles, a
    // score bubble's label, the results) included.
    double meanRatio() const { return bareSeconds > 0 ? gameSeconds / bareSeconds : 0; }
    // The typical frame: the median frame of the game against the median step of the bare world.
    double ratio() const {
        const double bare = median(bareFrames);
        return bare > 0 ? median(gameFrames) / bare : 0;
    }
    static double median(std::vector<double> values) {
        if (values.empty()) return 0;
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    }
};

std::vector<Heavy> g_heavy;
std::string g_error;

// The same bodies, fixtures and world settings, without the game.
std::unique_ptr<b2World> copyWorld(const b2World& from) {
    auto to = std::make_unique<b2World>(from.GetGravity());
    to->SetAllowSleeping(from.GetAllowSleeping());
    to->SetContinuousPhysics(from.GetContinuousPhysics());
    to->SetWarmStarting(from.GetWarmStarting());
    to->SetSubStepping(from.GetSubStepping());
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = to->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        copy->SetMassData(&mass);
    }
    return to;
}

// The HEAVIEST levels with the most bodies once built.
std::vector<Heavy> findHeaviest() {
    RealLevels::prepare("vexmoor-bench-frames");
    std::vector<Heavy> heaviest;
    for (const RealLevels::Level& level : RealLevels::byBodies()) {
        if (heaviest.size() == HEAVIEST) break;
        Heavy h;
        h.stage = level.stage;
        h.index = level.index;
        h.bodies = level.bodies;
        heaviest.push_back(h);
    }
    engine::Director::getInstance()->reset();
    return heaviest;
}

void BM_HeaviestLevels(benchmark::State& state) {
    std::map<std::string, SimSolution> solutions;
    if (!SimSolutions::load(RealLevels::levelsDir() + "/solutions.json", solutions, g_error)) {
        state.SkipWithError(g_error.c_str());
        return;
    }
    for (auto _ : state) {
        g_heavy = findHeaviest();
        for (int play = 0; play < PLAYS; ++play) {
            for (Heavy& h : g_heavy) {
                const std::string name = RealLevels::name(h.stage, h.index);
                SimOptions o;
                o.stage = h.stage;
                o.index = h.index;
                o.levelFile = RealLevels::levelsDir() + "/" + name + ".plist";
                o.resourcesDir = RealLevels::resourcesDir();
                o.throws = solutions[name].throws;
                SimRun run(o);
                std::unique_ptr<b2World> bare;
                std::uint64_t frame = 0, left = 0;
                double start = 0;
                run.setFrameHooks({[&](LevelLayer& layer) {
                                       ++frame;
                                       if (left == 0 && frame % WINDOW_EVERY == 1 && layer.getWorld()) {
                                           bare = copyWorld(*layer.getWorld());
                                           bare->Step(LevelLayer::kStep, 8, 3);
                                           left = WINDOW_FRAMES;
                                       }
                                       start = nowSeconds();
                                   },
                                   [&](LevelLayer&) {
                                       if (left == 0) return;
                                       const double g = nowSeconds() - start;
                                       const double bareStart = nowSeconds();
                                       bare->Step(LevelLayer::kStep, 8, 3);
                                       const double b = nowSeconds() - bareStart;
                                       h.gameSeconds += g;
                                       h.bareSeconds += b;
                                       h.gameFrames.push_back(g);
                                       h.bareFrames.push_back(b);
                                       ++h.frames;
                                       --left;
                                   }});
                SimResult result;
                if (run.play(result, g_error) != SimRun::EXIT_OK) {
                    state.SkipWithError(g_error.c_str());
                    return;
                }
                state.counters[name] = h.ratio();
            }
        }
    }
}
BENCHMARK(BM_HeaviestLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!runBenchmarks(argc, argv)) return 1;
    if (g_heavy.empty()) {
        std::printf(
            "budget 1 frame update of the five heaviest levels against bare Box2D: %s: does not hold\n",
            g_error.empty() ? "not measured" : g_error.c_str());
        return 0;
    }
    const Heavy* worst = &g_heavy.front();
    std::string each;
    for (const Heavy& h : g_heavy) {
        if (h.ratio() > worst->ratio()) worst = &h;
        char part[160];
        std::snprintf(part, sizeof part, "%s%s %d bodies %.2fx = %.1f/%.1f us, %.2fx with event frames",
                      each.empty() ? "" : "; ", RealLevels::name(h.stage, h.index).c_str(), h.bodies,
                      h.ratio(), 1e6 * Heavy::median(h.gameFrames), 1e6 * Heavy::median(h.bareFrames),
                      h.meanRatio());
        each += part;
    }
    std::printf(
        "budget 1 frame update of the five heaviest levels against bare Box2D, median frames: worst %.2fx "
        "(%s) "
        "(budget 1.3x): %s\n",
        worst->ratio(), each.c_str(), verdict(worst->ratio() <= 1.3));
    return 0;
}
