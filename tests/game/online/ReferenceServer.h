// The real vexmoor-server started on a loopback ephemeral port with a database of its own,
// without a shell; its first line of output names the address it listens on.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Runs a server binary as a child process and learns its address from the first line it prints.
// The constructor joins the child's standard output to a pipe and blocks on that line, then fills
// the URL and the port from it. A failed start raises no error: the URL stays empty and the port
// stays -1, so a caller checks before use. The destructor ends the child and reaps it.
extern char** environ;

class ReferenceServer {
public:
    ReferenceServer(const std::string& binary, const std::string& database,
                    const std::vector<std::string>& moreArguments = {}) {
        std::vector<std::string> arguments = {binary, "--db", database, "--port", "0", "--host", "127.0.0.1"};
        arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of arguments, so that vector must not change before
        // the spawn.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's write end is closed by now, so a child that exits without printing gives
        // end of file instead of blocking fgets forever.
        out_ = ::fdopen(fds[0], "r");
        char line[256] = {0};
        if (pid_ > 0 && out_ && std::fgets(line, sizeof line, out_)) {
            std::string text = line;
            const std::string prefix = "listening on ";
            if (text.compare(0, prefix.size(), prefix) == 0) {
                text = text.substr(prefix.size());
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
                url_ = "http://" + text;
                port_ = std::atoi(text.substr(text.rfind(':') + 1).c_str());
            }
        }
    }
    ~ReferenceServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        // Closed after the wait, so the child has a reader for its output until it ends.
        if (out_) std::fclose(out_);
    }
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    // "http://HOST:PORT", or empty when the server did not come up.
    const std::string& url() const { return url_; }
    // The port, or -1.
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    std::FILE* out_ = nullptr;
    std::string url_;
    int port_ = -1;
};
