// Memory over a long play. Two measures:
// - 50 levels in a row in one process, each won with its stored solution as vexmoor-sim plays it;
//   the resident size and the engine's live objects are read after every level, and what they
//   gained between level 10 and level 50 is growth: nothing should pile up from level to level.
//   The engine keeps pictures once shown (textures of picture files, recent label pictures), so
//   the 50 levels are played twice: the first round fills those caches, the second one, the same
//   levels again, is measured. The first round's figure is printed too.
// - the peak resident size of a play session of the real game: `vexmoor --headless`, drawing on,
//   from the loading screen through the lobby, a stage, the ranking and the shop into one level
//   after another (each won with its solution, Next leading on), read from the finished process.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "SimRun.h"
#include "SimSolutions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/io/TemporaryFolder.h"

extern char** environ;

namespace {

constexpr int kLevelsInARow = 50;
constexpr int kGrowthFrom = 10;  // the first levels fill the caches; growth is counted after them
constexpr double kGrowthBudgetMb = 2;
constexpr double kPeakBudgetMb = 150;
// Levels of stage 1 the play session goes through, from its second level on (the first one opens
// with a help overlay).
constexpr int kSessionLevels = 8;

const std::string kSolutions = std::string(VEXMOOR_SOURCE_DIR) + "/content/levels/solutions.json";

double residentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Growth {
    bool measured = false;
    std::string error;
    int won = 0;
    double residentMb = 0;
    long objects = 0;
    long firstRoundObjects = 0;  // what the caches took in during the first round
};
Growth g_growth;

struct Peak {
    bool measured = false;
    std::string error;
    double peakMb = 0;
    int levelsStarted = 0, levelsWon = 0;
    long frames = 0;
};
Peak g_peak;

// What one round of the levels in a row left after each level.
struct Round {
    std::string error;
    int won = 0;
    std::vector<double> resident;
    std::vector<long> objects;
};

// Plays the first kLevelsInARow levels in the game's order ("level" stage index) with their
// solutions, one after another in this process.
Round playRound(const std::map<std::string, SimSolution>& solutions) {
    Round round;
    for (const auto& [name, solution] : solutions) {
        if (round.resident.size() == kLevelsInARow) break;
        if (name.size() != 8 || name.compare(0, 5, "level") != 0) continue;
        SimOptions options;
        options.levelFile = std::string(VEXMOOR_SOURCE_DIR) + "/content/levels/" + name + ".plist";
        options.stage = name[5] - '0';
        options.index = std::atoi(name.c_str() + 6);
        options.resourcesDir = VEXMOOR_RESOURCES;
        options.throws = solution.throws;
        SimResult result;
        std::string error;
        if (SimRun(options).play(result, error) != SimRun::EXIT_OK) {
            round.error = name + ": " + error;
            return round;
        }
        engine::AutoreleasePool::getInstance()->clear();
        round.won += result.won() ? 1 : 0;
        round.resident.push_back(residentMb());
        round.objects.push_back(engine::Ref::liveCount());
    }
    if (round.resident.size() < kLevelsInARow)
        round.error = "only " + std::to_string(round.resident.size()) + " levels have solutions";
    return round;
}

void BM_FiftyLevelsInARow(benchmark::State& state) {
    std::map<std::string, SimSolution> solutions;
    std::string error;
    if (!SimSolutions::load(kSolutions, solutions, error)) {
        g_growth.measured = true;
        g_growth.error = error;
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        Growth growth;
        growth.measured = true;
        // The first round fills the caches; the second, the same levels again, shows what piles up.
        const Round first = playRound(solutions);
        const Round second = first.error.empty() ? playRound(solutions) : first;
        growth.error = second.error;
        if (growth.error.empty()) {
            growth.won = second.won;
            growth.firstRoundObjects = first.objects.back() - first.objects[kGrowthFrom - 1];
            growth.residentMb = second.resident.back() - second.resident[kGrowthFrom - 1];
            growth.objects = second.objects.back() - second.objects[kGrowthFrom - 1];
            state.counters["resident_growth_mb"] = growth.residentMb;
            state.counters["object_growth"] = static_cast<double>(growth.objects);
        }
        // Repetitions keep the worst run.
        if (!g_growth.measured || !growth.error.empty() || growth.residentMb > g_growth.residentMb ||
            growth.objects > g_growth.objects)
            g_growth = growth;
    }
}
BENCHMARK(BM_FiftyLevelsInARow)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef VEXMOOR_GAME_BINARY

// The player's input: a tap (down, up two frames later) or a touch (down, up on the next frame)
// at window points, origin lower left.
class Script {
public:
    void tap(int frame, int x, int y) {
        line("%d down %d %d", frame, x, y);
        line("%d up %d %d", frame + 2, x, y);
    }
    void touch(int frame, double x, double y) {
        line("%d down %.2f %.2f", frame, x, y);
        line("%d up %.2f %.2f", frame + 1, x, y);
    }
    const std::string& text() const { return text_; }

private:
    template <class... Args>
    void line(const char* format, Args... args) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, format, args...);
        text_ += buffer;
        text_ += '\n';
    }
    std::string text_;
};

// Frames between the throws of a level, and from the last throw to the win panel's Next.
constexpr int kThrowGap = 220;
constexpr int kToNext = 330;

// Lobby: stage 1; the stage: its second level; then the ranking's Start and the shop's Start (the
// level comes about 110 frames later). After each win: Next, the ranking's Start, the shop's Start.
Script sessionScript(const std::map<std::string, SimSolution>& solutions, int& frames) {
    Script script;
    script.tap(30, 110, 158);
    script.tap(80, 170, 186);
    script.tap(130, 362, 20);
    script.tap(180, 362, 31);
    int frame = 340;
    for (int level = 1; level <= kSessionLevels; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "level0%02d", level);
        const auto found = solutions.find(name);
        if (found == solutions.end()) break;
        for (const SimThrow& t : found->second.throws) {
            script.touch(frame, t.x, t.y);
            frame += kThrowGap;
        }
        const int next = frame + kToNext;
        script.tap(next, 300, 74);
        script.tap(next + 50, 362, 20);
        script.tap(next + 100, 362, 31);
        frame = next + 260;
    }
    frames = frame;
    return script;
}

// Trace lines holding `fragment`.
int countLines(const std::string& path, const std::string& fragment) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

void BM_PlaySession(benchmark::State& state) {
    std::map<std::string, SimSolution> solutions;
    std::string error;
    if (!SimSolutions::load(kSolutions, solutions, error)) {
        g_peak.measured = true;
        g_peak.error = error;
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        Peak peak;
        peak.measured = true;
        // A fresh folder for the game's data, script and trace, removed afterwards.
        const engine::TemporaryFolder folder("vexmoor-bench-session");
        int frames = 0;
        const Script script = sessionScript(solutions, frames);
        std::ofstream(folder.directory() + "/script.txt") << script.text();
        const std::string events = folder.directory() + "/events.jsonl";
        std::vector<std::string> args = {VEXMOOR_GAME_BINARY, "--headless",
                                         "--frames",          std::to_string(frames),
                                         "--data-dir",        folder.directory() + "/data",
                                         "--events",          events,
                                         "--script",          folder.directory() + "/script.txt",
                                         "--server",          "http://127.0.0.1:9"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int status = 0;
        struct rusage usage {};
        if (!folder.isMade()) {
            peak.error = "no temporary folder";
        } else if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            peak.error = std::string("cannot start ") + VEXMOOR_GAME_BINARY;
        } else if (::wait4(pid, &status, 0, &usage) < 0) {
            peak.error = "lost the game process";
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            peak.error = "the game ended with status " + std::to_string(status);
        }
        peak.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
        peak.frames = frames;
        peak.levelsStarted = countLines(events, "\"name\":\"LevelScene\"");
        peak.levelsWon = countLines(events, "\"name\":\"bg_win1.mp3\"");
        state.counters["peak_mb"] = peak.peakMb;
        if (!g_peak.measured || !peak.error.empty() || peak.peakMb > g_peak.peakMb) g_peak = peak;
    }
}
BENCHMARK(BM_PlaySession)->Iterations(1)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

int main(int argc, char** argv) {
    if (!runBenchmarks(argc, argv)) return 1;
    char figure[256];
    if (g_growth.measured) {
        const bool holds =
            g_growth.error.empty() && g_growth.objects <= 0 && g_growth.residentMb <= kGrowthBudgetMb;
        if (!g_growth.error.empty())
            std::snprintf(figure, sizeof figure, "not measured, %s", g_growth.error.c_str());
        else
            std::snprintf(
                figure, sizeof figure,
                "%+.1f MB resident, %+ld live objects after level %d → %d, played again after a first "
                "round filled the caches (%+ld objects then), %d won",
                g_growth.residentMb, g_growth.objects, kGrowthFrom, kLevelsInARow, g_growth.firstRoundObjects,
                g_growth.won);
        std::printf("budget 5 memory growth over %d levels in a row: %s (budget 0 objects, <= %g MB): %s\n",
                    kLevelsInARow, figure, kGrowthBudgetMb, verdict(holds));
    }
    if (g_peak.measured) {
        const bool holds = g_peak.error.empty() && g_peak.peakMb <= kPeakBudgetMb;
        std::snprintf(figure, sizeof figure, "%.0f MB over %ld frames, menus and %d levels (%d won)%s%s",
                      g_peak.peakMb, g_peak.frames, g_peak.levelsStarted, g_peak.levelsWon,
                      g_peak.error.empty() ? "" : ", ", g_peak.error.c_str());
        std::printf("budget 5 peak resident size of a play session: %s (budget %g MB): %s\n", figure,
                    kPeakBudgetMb, verdict(holds));
    }
    return 0;
}
