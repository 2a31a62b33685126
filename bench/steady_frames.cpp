// Heap allocations of a level at rest: every allocation of the program is counted while the
// arena level (decoration, a companion, nothing thrown) runs once it has settled. The budget is
// none; the counter "allocations_per_frame" and the closing line show how far it is.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "ArenaLevel.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
long long g_framesCounted = 0;
long long g_allocationsCounted = 0;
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

void BM_LevelAtRest(benchmark::State& state) {
    engine::HeadlessDriver driver;
    startArenaLevel("vexmoor-bench-steady", driver);

    driver.runFrames(120);  // settled

    long long frames = 0;
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        driver.runFrame();
        ++frames;
    }
    g_counting = false;
    state.counters["allocations_per_frame"] = frames ? static_cast<double>(g_allocations.load()) / frames : 0;
    g_framesCounted = frames;
    g_allocationsCounted = g_allocations.load();
    endArenaLevel();
}
BENCHMARK(BM_LevelAtRest)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("budget 5 heap allocations of a level at rest: %lld over %lld frames (budget 0): %s\n",
                g_allocationsCounted, g_framesCounted, g_allocationsCounted == 0 ? "holds" : "does not hold");
    return 0;
}
