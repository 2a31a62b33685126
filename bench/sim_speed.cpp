// Simulation speed: the stored solution of every one of the 240 levels played headless without
// drawing, as `vexmoor-sim` plays them (each play builds its level and data folder afresh). The
// figure is simulated seconds (frames / 60) per wall-clock second over the whole set, measured
// for the simulator's four side-by-side worker processes (how `vexmoor-sim validate --jobs 4`
// runs) and, for comparison, for one process playing every level in turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "BenchMain.h"
#include "RealLevels.h"
#include "SimParallel.h"
#include "SimRun.h"
#include "SimSolutions.h"

namespace {

constexpr int JOBS = 4;

struct Speed {
    double speed = -1;
    std::uint64_t frames = 0;
    double wall = 0;
};
Speed g_oneProcess, g_jobs;
std::string g_error;

// The frames of level `i`'s solution as text, or "" when it does not win.
std::string playSolution(const std::map<std::string, SimSolution>& solutions, std::size_t i) {
    SimOptions o;
    o.stage = static_cast<int>(i) / RealLevels::LEVELS_PER_STAGE;
    o.index = static_cast<int>(i) % RealLevels::LEVELS_PER_STAGE;
    const std::string name = RealLevels::name(o.stage, o.index);
    o.levelFile = RealLevels::levelsDir() + "/" + name + ".plist";
    o.resourcesDir = RealLevels::resourcesDir();
    const auto found = solutions.find(name);
    if (found != solutions.end()) o.throws = found->second.throws;
    SimResult result;
    std::string error;
    if (SimRun(o).play(result, error) != SimRun::EXIT_OK || !result.won()) return "";
    return std::to_string(result.frames);
}

void measure(benchmark::State& state, int jobs, Speed& out) {
    std::map<std::string, SimSolution> solutions;
    if (!SimSolutions::load(RealLevels::levelsDir() + "/solutions.json", solutions, g_error)) {
        state.SkipWithError(g_error.c_str());
        return;
    }
    std::uint64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto results = SimParallel::map(RealLevels::COUNT, jobs,
                                              [&](std::size_t i) { return playSolution(solutions, i); });
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (results[i].empty()) {
                g_error = "the solution of " +
                          RealLevels::name(static_cast<int>(i) / RealLevels::LEVELS_PER_STAGE,
                                           static_cast<int>(i) % RealLevels::LEVELS_PER_STAGE) +
                          " does not win";
                state.SkipWithError(g_error.c_str());
                return;
            }
            frames += std::strtoull(results[i].c_str(), nullptr, 10);
        }
    }
    out.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.frames = frames;
    out.speed = out.wall > 0 ? static_cast<double>(frames) / 60.0 / out.wall : 0;
    state.counters["x_realtime"] = out.speed;
}

void BM_AllSolutionsFourJobs(benchmark::State& state) {
    measure(state, JOBS, g_jobs);
}
void BM_AllSolutionsOneProcess(benchmark::State& state) {
    measure(state, 1, g_oneProcess);
}
BENCHMARK(BM_AllSolutionsFourJobs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSolutionsOneProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!runBenchmarks(argc, argv)) return 1;
    if (g_jobs.speed >= 0)
        std::printf(
            "budget 3 simulation speed over the solutions of the 240 levels: %.0f simulated s per wall s "
            "with %d jobs, %.0f in one process (%llu frames) (budget 2000): %s\n",
            g_jobs.speed, JOBS, g_oneProcess.speed, static_cast<unsigned long long>(g_jobs.frames),
            verdict(g_jobs.speed >= 2000));
    else
        std::printf("budget 3 simulation speed over the solutions of the 240 levels: %s: does not hold\n",
                    g_error.empty() ? "not measured" : g_error.c_str());
    return 0;
}
