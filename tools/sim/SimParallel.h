// Runs independent jobs in forked worker processes: the game's singletons (director, store,
// audio) belong to one play at a time, so plays run side by side only as separate processes.
#pragma once

#include <functional>
#include <string>
#include <vector>

class SimParallel {
public:
    using Job = std::function<std::string(std::size_t index)>;
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    // Results in index order. With jobs < 2 everything runs in this process.
    static std::vector<std::string> map(std::size_t count, int jobs, const Job& job,
                                        const Progress& progress = {});
};
