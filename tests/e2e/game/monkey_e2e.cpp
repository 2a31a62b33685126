// The monkey: the real `vexmoor` headless under seeded random taps, drags and back keys across the
// menus and every kind of level, with the game server down, up, and going away mid-run. When the
// monkey confirms the exit dialog the game is started again on the same data folder, so restarts
// and saved progress are exercised too. Any crash, non-zero exit (a leak under the sanitizers), or
// message box from the game fails the run with the seed that reproduces it.
//
// VEXMOOR_MONKEY_FRAMES (default 100000) and VEXMOOR_MONKEY_SEED (default 1) change the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GameRun.h"
#include "ServerProcess.h"

namespace {

constexpr int WINDOW_WIDTH = 480;
constexpr int WINDOW_HEIGHT = 320;
constexpr int RUN_FRAMES = 5000;  // at most this many frames a launch

unsigned long long fromEnvironment(const char* name, unsigned long long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    return (end && *end == '\0' && value > 0) ? value : fallback;
}

// One launch's worth of random input: mostly taps, some drags (aiming and paging), a few back keys.
std::vector<std::string> randomInput(std::mt19937_64& random, int frames) {
    std::uniform_real_distribution<double> x(0, WINDOW_WIDTH), y(0, WINDOW_HEIGHT), step(-40, 40);
    std::uniform_int_distribution<int> pause(1, 45), kind(0, 99), length(2, 30);
    std::vector<std::string> lines;
    char line[96];
    auto add = [&](int frame, const char* what, double px, double py) {
        std::snprintf(line, sizeof line, "%d %s %.1f %.1f", frame, what, px, py);
        lines.push_back(line);
    };
    for (int frame = 1 + pause(random); frame < frames - 40; frame += pause(random)) {
        const int k = kind(random);
        if (k < 2) {
            lines.push_back(std::to_string(frame) + " back");
            continue;
        }
        double px = x(random), py = y(random);
        add(frame, "down", px, py);
        if (k < 70) {
            add(frame + 1 + k % 3, "up", px, py);
            frame += 3;
            continue;
        }
        // A drag, sometimes leaving the window.
        const int n = length(random);
        for (int i = 1; i <= n; ++i) {
            px += step(random);
            py += step(random);
            add(frame + i, "move", px, py);
        }
        add(frame + n + 1, "up", px, py);
        frame += n + 1;
    }
    return lines;
}

// The frame the player confirmed the exit dialog on, or -1.
int exitFrame(const GameRun& game) {
    const int at = game.find({"\"method\":\"exitConfirmed\"", "true"});
    if (at < 0) return -1;
    const std::string line = game.events()[at];
    return std::atoi(line.c_str() + line.find(':') + 1);
}

struct Figures {
    unsigned long long frames = 0;
    int launches = 0;
    int levels = 0;
};

// Runs the monkey for `total` frames. `serverFor(launch)` gives the address to play against.
template <typename ServerFor>
Figures runMonkey(unsigned long long seed, unsigned long long total, ServerFor serverFor) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> stage(1, 4), level(1, 60), coin(0, 2);
    GameRun game;
    Figures figures;
    while (figures.frames < total) {
        const int frames = static_cast<int>(std::min<unsigned long long>(RUN_FRAMES, total - figures.frames));
        std::vector<std::string> extra = {"--server", serverFor(figures.launches), "--seed",
                                          std::to_string(seed)};
        // One launch in three goes straight into a random level of any stage.
        if (coin(random) == 0) {
            extra.push_back("--level");
            extra.push_back(std::to_string(stage(random)) + "-" + std::to_string(level(random)));
            ++figures.levels;
        }
        const int code = game.run(frames, randomInput(random, frames), extra);
        const std::string where = "seed " + std::to_string(seed) + ", launch " +
                                  std::to_string(figures.launches) + ", after " +
                                  std::to_string(figures.frames) + " frames";
        EXPECT_EQ(code, 0) << where;
        EXPECT_EQ(game.find({"\"type\":\"message_box\""}), -1) << where;
        if (code != 0 || game.find({"\"type\":\"message_box\""}) >= 0) break;
        const int quit = exitFrame(game);
        figures.frames +=
            quit > 0 ? static_cast<unsigned long long>(quit) : static_cast<unsigned long long>(frames);
        ++figures.launches;
    }
    std::printf("monkey: seed %llu, %llu frames survived over %d launches (%d straight into a level)\n", seed,
                figures.frames, figures.launches, figures.levels);
    return figures;
}

}  // namespace

TEST(Monkey, SurvivesRandomInputWithTheServerDown) {
    const unsigned long long seed = fromEnvironment("VEXMOOR_MONKEY_SEED", 1);
    const unsigned long long total = fromEnvironment("VEXMOOR_MONKEY_FRAMES", 100000);
    Figures figures = runMonkey(seed, total, [](int) { return std::string("http://127.0.0.1:9"); });
    EXPECT_GE(figures.frames, total);
}

TEST(Monkey, SurvivesRandomInputWhileTheServerComesAndGoes) {
    const unsigned long long seed = fromEnvironment("VEXMOOR_MONKEY_SEED", 1) + 1;
    const unsigned long long total = fromEnvironment("VEXMOOR_MONKEY_FRAMES", 100000);
    GameRun folder;
    std::unique_ptr<ServerProcess> server =
        std::make_unique<ServerProcess>(folder.path("server.db"), std::string());
    ASSERT_FALSE(server->address().empty());
    const std::string address = server->address();
    // The server answers for the first launches, then goes away; the game keeps its old address.
    Figures figures = runMonkey(seed, total, [&](int launch) {
        if (launch == 8) server.reset();
        return address;
    });
    EXPECT_GE(figures.frames, total);
}
