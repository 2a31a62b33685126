// Heap allocations of a level at rest: every allocation of the program is counted while a level
// that has settled runs 600 frames with nothing thrown. Two levels: the arena fixture (decoration,
// a companion, walls) and the game's heaviest level (the level file with the most physics bodies),
// loaded with the game's pictures and animations as vexmoor-sim plays it. The budget is none; the
// counter "allocations_per_frame" and one closing line per level show how far it is.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ArenaLevel.h"
#include "BenchMain.h"
#include "CNRole.h"
#include "RealLevels.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
}  // namespace

// GCC pairs the replaced operators below with the library's own new and warns of a mismatch that
// is not there: both sides of this program's new and delete are malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kCountedFrames = 600;
// A level has settled once it has been quiet this many frames in a row (as the simulator waits
// before a throw), within the limit below.
constexpr int kQuietFrames = 30;
constexpr int kSettleLimit = 3600;

// What one level measured; printed after the benchmarks ran.
struct Measured {
    std::string level;
    long long frames = 0;
    long long allocations = 0;
    bool settled = true;
};
std::vector<Measured>& measured() {
    static std::vector<Measured> all;
    return all;
}

// Counts the allocations of `frames` frames and keeps the figure under `level`.
void countFrames(benchmark::State& state, engine::HeadlessDriver& driver, const std::string& level,
                 bool settled) {
    long long frames = 0;
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        driver.runFrame();
        ++frames;
    }
    g_counting = false;
    const long long allocations = g_allocations.load();
    state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
    // Repetitions keep the worst run.
    auto& all = measured();
    auto it = std::find_if(all.begin(), all.end(), [&](const Measured& m) { return m.level == level; });
    if (it == all.end()) it = all.insert(all.end(), Measured{level});
    if (allocations >= it->allocations) *it = Measured{level, frames, allocations, settled};
}

void BM_ArenaAtRest(benchmark::State& state) {
    engine::HeadlessDriver driver;
    startArenaLevel("vexmoor-bench-steady", driver);
    driver.runFrames(120);  // settled
    countFrames(state, driver, "the arena", true);
    endArenaLevel();
}
BENCHMARK(BM_ArenaAtRest)->Iterations(kCountedFrames);

void BM_HeaviestLevelAtRest(benchmark::State& state) {
    engine::Director::getInstance()->reset();
    engine::HeadlessDriver driver(480, 320);
    driver.setAdvancesClock(true);
    RealLevels::prepare("vexmoor-bench-steady-game");
    const RealLevels::Level level = RealLevels::byBodies().front();
    if (level.bodies < 0) {
        state.SkipWithError("no level file could be loaded");
        return;
    }
    engine::RefPtr<LevelLayer> layer =
        LevelLayer::createLevelFromFile(level.stage, level.index, level.file());
    CNHeadlessPlay::runLevel(layer.get());

    int quiet = 0;
    for (int frame = 0; frame < kSettleLimit && quiet < kQuietFrames; ++frame) {
        driver.runFrame();
        const CNRole* role = layer->getRole();
        quiet = layer->isQuiet() && (!role || !role->isCasting()) ? quiet + 1 : 0;
    }
    char what[96];
    std::snprintf(what, sizeof what, "the heaviest level (%s, %d bodies)", level.name().c_str(),
                  level.bodies);
    countFrames(state, driver, what, quiet >= kQuietFrames);
    layer = nullptr;
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_HeaviestLevelAtRest)->Iterations(kCountedFrames);

}  // namespace

int main(int argc, char** argv) {
    if (!runBenchmarks(argc, argv)) return 1;
    for (const Measured& m : measured()) {
        const bool holds = m.settled && m.allocations == 0;
        std::printf(
            "budget 5 heap allocations of a level at rest, %s: %lld over %lld frames (budget 0)%s: %s\n",
            m.level.c_str(), m.allocations, m.frames, m.settled ? "" : ", never settled", verdict(holds));
    }
    return 0;
}
