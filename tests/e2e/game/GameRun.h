// Runs the real `vexmoor` headless with an input script in a fresh data folder and reads back its
// event trace, without a shell between the test and the game.
#pragma once

#include <json/json.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/TemporaryFolder.h"

extern char** environ;

class GameRun {
public:
    GameRun() : dir_(folder_.directory()) {}
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Runs the game for `frames` frames with the script lines; returns its exit code.
    int run(int frames, const std::vector<std::string>& script, std::vector<std::string> extra = {}) {
        std::ofstream(path("script.txt")) << join(script);
        std::vector<std::string> args = {VEXMOOR_BINARY_DIR "/desktop/vexmoor",
                                         "--headless",
                                         "--no-render",
                                         "--frames",
                                         std::to_string(frames),
                                         "--data-dir",
                                         path("data"),
                                         "--events",
                                         path("events.jsonl"),
                                         "--script",
                                         path("script.txt"),
                                         "--server",
                                         "http://127.0.0.1:9"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The trace lines, in order.
    std::vector<std::string> events() const {
        std::ifstream in(path("events.jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The first trace line (from `from` on) holding every fragment, or -1.
    int find(const std::vector<std::string>& fragments, int from = 0) const {
        std::vector<std::string> lines = events();
        for (int i = from; i < static_cast<int>(lines.size()); ++i) {
            bool all = true;
            for (const auto& f : fragments) all = all && lines[i].find(f) != std::string::npos;
            if (all) return i;
        }
        return -1;
    }

    // The stored winning throws of a level file (name without ".plist"), as touch points: the
    // scripted plays follow the level content instead of copying its throws.
    static std::vector<std::pair<double, double>> storedThrows(const std::string& level) {
        std::ifstream in(VEXMOOR_SOURCE_DIR "/content/levels/solutions.json");
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::vector<std::pair<double, double>> throws;
        if (!Json::parseFromStream(builder, in, &root, &errors)) return throws;
        for (const Json::Value& t : root[level]["throws"])
            throws.emplace_back(t[0].asDouble(), t[1].asDouble());
        return throws;
    }

private:
    static std::string join(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        return text;
    }
    engine::TemporaryFolder folder_{"vexmoor-game-e2e"};
    std::string dir_;
};
