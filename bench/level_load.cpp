// Level load and cold start. Every one of the 240 levels is built with LevelLayer::createLevel
// three times over, after recording the choice of the level as the game's level scene does
// (as a player goes from level to level the textures stay cached); the figure is the median over
// the levels of each level's quickest build. The first build of each level also marks it played,
// a durable write of the settings file, shown as its own median. The cold start is the real game
// started headless on a fresh data folder until it has drawn its first lobby frame and left.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "CNInfo.h"
#include "LevelLayer.h"
#include "RealLevels.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/runtime/Director.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double g_medianLoadMs = -1;
double g_medianFirstLoadMs = -1;
double g_slowestLoadMs = 0;
std::string g_slowestLevel;
double g_coldStartS = -1;
std::string g_coldStartError;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_LevelLoad(benchmark::State& state) {
    RealLevels::prepare("vexmoor-bench-load");
    std::vector<double> best(RealLevels::COUNT, 1e9);
    std::vector<double> first(RealLevels::COUNT, 0);
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < RealLevels::COUNT; ++i) {
                const int stage = i / RealLevels::LEVELS_PER_STAGE;
                const int index = i % RealLevels::LEVELS_PER_STAGE;
                CNInfo::setLevelIndexOfScene(stage, index);
                CNInfo::setStageIndex(stage);
                const auto start = Clock::now();
                LevelLayer* layer = LevelLayer::createLevel(stage, index);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (!layer) {
                    state.SkipWithError("a level did not load");
                    return;
                }
                best[i] = std::min(best[i], ms);
                if (round == 0) first[i] = ms;
                engine::AutoreleasePool::getInstance()->clear();
            }
        }
    }
    g_medianLoadMs = median(best);
    // The very first build also loads every texture of the game: left out of the first-visit median.
    g_medianFirstLoadMs = median(std::vector<double>(first.begin() + 1, first.end()));
    const auto slowest = std::max_element(best.begin(), best.end());
    g_slowestLoadMs = *slowest;
    const int at = static_cast<int>(slowest - best.begin());
    g_slowestLevel = RealLevels::name(at / RealLevels::LEVELS_PER_STAGE, at % RealLevels::LEVELS_PER_STAGE);
    state.counters["median_ms"] = g_medianLoadMs;
    state.counters["first_visit_median_ms"] = g_medianFirstLoadMs;
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_LevelLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// Runs the game once; the wall time in seconds, or -1 with `error` set.
double startGameOnce(const std::string& data, std::string& error) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::string events = data + "/events.jsonl";
    // A closed local port as the server: the login fails at once, as it does offline.
    std::vector<std::string> args = {VEXMOOR_GAME_BINARY, "--headless",
                                     "--frames",          "3",
                                     "--data-dir",        data,
                                     "--resources",       RealLevels::resourcesDir(),
                                     "--server",          "http://127.0.0.1:9",
                                     "--events",          events};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        error = std::string("cannot start ") + VEXMOOR_GAME_BINARY;
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the game did not exit cleanly";
        return -1;
    }
    std::ifstream in(events);
    std::stringstream trace;
    trace << in.rdbuf();
    if (trace.str().find("\"name\":\"CNLobbyScene\"") == std::string::npos) {
        error = "the game did not reach the lobby in 3 frames";
        return -1;
    }
    return seconds;
}

void BM_ColdStart(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / "vexmoor-bench-cold").string();
    std::vector<double> runs;
    for (auto _ : state) {
        const double s = startGameOnce(data, g_coldStartError);
        if (s < 0) {
            state.SkipWithError(g_coldStartError.c_str());
            return;
        }
        runs.push_back(s);
    }
    g_coldStartS = median(runs);
    state.counters["median_s"] = g_coldStartS;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ColdStart)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!runBenchmarks(argc, argv)) return 1;
    if (g_medianLoadMs >= 0)
        std::printf(
            "budget 4 level load over the 240 levels: median %.2f ms, slowest %.2f ms (%s); first visits "
            "with their settings write %.2f ms (budget 2 ms): %s\n",
            g_medianLoadMs, g_slowestLoadMs, g_slowestLevel.c_str(), g_medianFirstLoadMs,
            verdict(g_medianLoadMs <= 2.0));
    if (g_coldStartS >= 0)
        std::printf(
            "budget 4 cold start of vexmoor --headless to the first lobby frame: %.3f s (budget 0.5 s): %s\n",
            g_coldStartS, verdict(g_coldStartS <= 0.5));
    else if (!g_coldStartError.empty())
        std::printf("budget 4 cold start of vexmoor --headless to the first lobby frame: %s: does not hold\n",
                    g_coldStartError.c_str());
    return 0;
}
