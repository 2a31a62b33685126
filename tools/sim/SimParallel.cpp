/*
 * Spreads numbered jobs over forked processes and collects their strings in index order. The
 * workers draw indexes from one counter in shared memory, and each sends its results back through
 * its own pipe as length-prefixed records. The parent polls the pipes until all are closed, reaps
 * the workers, then runs any job that has no result itself. A job therefore has to give its whole
 * answer in the returned string: other changes it makes in a worker's memory are lost.
 */
#include "SimParallel.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// A pipe may accept only part of a large block, so this goes on from where the last write stopped.
bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One worker's output stream: records of (index, length, bytes).
struct Worker {
    // Stays -1 in a slot whose worker never started.
    pid_t pid = -1;
    // The parent's read end of the pipe, or -1 before the start and after the worker's stream has
    // ended.
    int fd = -1;
    // Bytes received that don't yet make up a whole record.
    std::string buffer;
};

// Workers take the next job from a counter they share, so one slow job holds up only itself.
void workerMain(int fd, std::size_t* next, std::size_t count, const SimParallel::Job& job) {
    for (;;) {
        // The atomic add gives each index to one worker only. Relaxed order is enough, since no
        // other data is passed through the shared page.
        const std::size_t i = __atomic_fetch_add(next, 1, __ATOMIC_RELAXED);
        if (i >= count) break;
        const std::string out = job(i);
        const std::uint64_t head[2] = {i, out.size()};
        if (!writeAll(fd, head, sizeof head) || !writeAll(fd, out.data(), out.size())) break;
    }
    ::close(fd);
}

}  // namespace

std::vector<std::string> SimParallel::map(std::size_t count, int jobs, const Job& job,
                                          const Progress& progress) {
    std::vector<std::string> results(count);
    std::size_t done = 0;
    // The page must be shared: with ordinary memory each child would count in its own copy and run
    // every job. MAP_FAILED also stands for "run it all here", used for fewer than two jobs or
    // workers.
    void* shared = jobs >= 2 && count >= 2 ? ::mmap(nullptr, sizeof(std::size_t), PROT_READ | PROT_WRITE,
                                                    MAP_SHARED | MAP_ANONYMOUS, -1, 0)
                                           : MAP_FAILED;
    if (shared == MAP_FAILED) {
        for (std::size_t i = 0; i < count; ++i) {
            results[i] = job(i);
            if (progress) progress(++done, count);
        }
        return results;
    }
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(jobs), count);
    auto* next = static_cast<std::size_t*>(shared);
    *next = 0;
    std::vector<Worker> pool(workers);
    for (std::size_t w = 0; w < workers; ++w) {
        int fds[2];
        // Stopping early loses no work, because the workers already started share the counter and
        // take the remaining jobs.
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // Read ends inherited from earlier workers would keep those pipes open for reading
            // even after the parent had gone.
            for (std::size_t o = 0; o < w; ++o) ::close(pool[o].fd);
            // The child leaves through _exit, so it doesn't flush output buffers copied from the
            // parent or run the parent's exit handlers.
            workerMain(fds[1], next, count, job);
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        // The parent has closed its write end before the next fork, so end of file arrives as soon
        // as this worker closes its own.
        pool[w].pid = pid;
        pool[w].fd = fds[0];
    }
    // Tells a job that returned an empty string from one that never reported.
    std::vector<bool> filled(count, false);
    for (;;) {
        std::vector<pollfd> watch;
        for (const Worker& w : pool)
            if (w.fd >= 0) watch.push_back({w.fd, POLLIN, 0});
        if (watch.empty()) break;
        if (::poll(watch.data(), watch.size(), -1) < 0) break;
        for (const pollfd& ready : watch) {
            // Any event counts, not just POLLIN: a worker that hung up is reported as POLLHUP, and
            // the read then finds the end of file.
            if (ready.revents == 0) continue;
            Worker* found = nullptr;
            for (Worker& candidate : pool)
                if (candidate.fd == ready.fd) found = &candidate;
            if (!found) continue;
            Worker& w = *found;
            char chunk[65536];
            const ssize_t n = ::read(w.fd, chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                ::close(w.fd);
                w.fd = -1;
                continue;
            }
            if (n < 0) continue;
            w.buffer.append(chunk, static_cast<std::size_t>(n));
            std::uint64_t head[2];
            // One read can hold several records or a piece of one. With a 16-byte head, a 100-byte
            // result takes 116 bytes; if 200 have arrived, one record is taken and 84 bytes wait
            // for the next read.
            while (w.buffer.size() >= sizeof head) {
                std::memcpy(head, w.buffer.data(), sizeof head);
                if (w.buffer.size() < sizeof head + head[1]) break;
                if (head[0] < count) {
                    results[head[0]] = w.buffer.substr(sizeof head, head[1]);
                    filled[head[0]] = true;
                }
                w.buffer.erase(0, sizeof head + head[1]);
                if (progress) progress(++done, count);
            }
        }
    }
    for (Worker& w : pool) {
        // Collects the exit status so no zombie stays behind. Slots without a worker are skipped,
        // as waitpid with -1 would wait for any child.
        if (w.pid > 0) ::waitpid(w.pid, nullptr, 0);
    }
    ::munmap(shared, sizeof(std::size_t));
    // A worker that failed to start (or died) leaves its share to this process.
    for (std::size_t i = 0; i < count; ++i) {
        // A job whose worker died before its record was complete is run a second time here.
        if (filled[i]) continue;
        results[i] = job(i);
        if (progress) progress(++done, count);
    }
    return results;
}
