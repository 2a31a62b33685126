// A child process that flushes in a loop (generation 1, 2, 3...) and reports each finished flush
// on a pipe, so the parent can kill it with SIGKILL at an arbitrary point of a later flush
// without sleeping.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

class FlushLoopChild {
public:
    // `flush(generation)` writes that generation and says whether it was written.
    explicit FlushLoopChild(const std::function<bool(int)>& flush) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            for (int generation = 1;; ++generation) {
                // A failed flush is a fault of its own: stop, and let the parent see too few.
                if (!flush(generation)) ::_exit(3);
                char done = 1;
                if (::write(ends[1], &done, 1) != 1) ::_exit(4);
            }
        }
        ::close(ends[1]);
        acks_ = ends[0];
        if (pid_ < 0) {
            ::close(acks_);
            acks_ = -1;
        }
    }
    ~FlushLoopChild() {
        if (pid_ > 0) killNow();
        if (acks_ >= 0) ::close(acks_);
    }
    FlushLoopChild(const FlushLoopChild&) = delete;
    FlushLoopChild& operator=(const FlushLoopChild&) = delete;

    bool started() const { return pid_ > 0 && acks_ >= 0; }

    // Waits for `flushes` finished flushes, then kills the child in the middle of what it does
    // next. Returns how many flushes it reported (fewer when it stopped by itself).
    int killAfter(int flushes) {
        int seen = 0;
        char done;
        while (seen < flushes && ::read(acks_, &done, 1) == 1) ++seen;
        killNow();
        return seen;
    }

private:
    void killNow() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int acks_ = -1;
};
