// How much faster than real time a level plays headless without drawing: a level with its
// decoration, a companion and a dart bouncing round the playfield, stepped frame by frame.
// The counter "x_realtime" is simulated seconds per wall-clock second; it should stay above 1000.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ArenaLevel.h"

namespace {

void BM_LevelFrames(benchmark::State& state) {
    engine::HeadlessDriver driver;
    LevelLayer* layer = startArenaLevel("vexmoor-bench-sim", driver);

    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A fresh dart whenever the last has used up its rebounds.
        if (layer->getChildByTag(LevelLayer::DARTS)->getChildrenCount() == 0)
            layer->createBoomerang(engine::Vec2(240, 170), engine::Vec2(1, 0.3f), 8);
        driver.runFrame();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_realtime"] = wall > 0 ? (static_cast<double>(frames) / 60.0) / wall : 0;
    endArenaLevel();
}
BENCHMARK(BM_LevelFrames);

}  // namespace

BENCHMARK_MAIN();
