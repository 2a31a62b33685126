/*
 * Works through a list with a group of threads that share one index counter: a worker claims the
 * next entry, renders or writes it, then reports under a lock. A failure does not stop the rest;
 * the first one reported is kept and makes the call return false once the threads have joined.
 */
#include "AssetWriter.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

bool AssetWriter::writeAll(const AssetList& list, const std::string& outDir, unsigned jobs) {
    const auto& assets = list.assets();
    // hardware_concurrency() may return 0 when the count is unknown; the outer max still gives one
    // thread then.
    if (jobs == 0) jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<size_t> nextIndex{0}, done{0};
    std::atomic<bool> failed{false};
    std::mutex reportLock;
    std::string firstError;
    // On a terminal the line updates in place; in build logs a few plain lines are enough.
    const bool tty = isatty(fileno(stderr));
    // In a log, 200 assets give a step of 50 and so four lines.
    const size_t step = tty ? 25 : std::max<size_t>(1, assets.size() / 4);
    const std::string root = outDir.empty() || outDir.back() == '/' ? outDir : outDir + "/";

    auto worker = [&] {
        for (;;) {
            // The atomic add gives each index to one worker only.
            size_t i = nextIndex.fetch_add(1);
            if (i >= assets.size()) return;
            const auto& a = assets[i];
            std::string error;
            bool ok;
            if (a.isPicture())
                ok = AssetList::render(a).writePng(root + a.name, &error);
            else
                ok = a.write(root + a.name, &error);
            size_t n = done.fetch_add(1) + 1;
            // Guards firstError and keeps the progress lines from mixing.
            std::lock_guard<std::mutex> lock(reportLock);
            if (!ok && !failed.exchange(true)) firstError = error.empty() ? "cannot write " + a.name : error;
            if (n % step == 0 || n == assets.size())
                std::fprintf(stderr, tty ? "\rassets: %zu/%zu" : "assets: %zu/%zu\n", n, assets.size());
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (tty) std::fprintf(stderr, "\n");
    if (failed) {
        std::fprintf(stderr, "vexmoor-assets: %s\n", firstError.c_str());
        return false;
    }
    return true;
}
