// The reference game server on a free loopback port for one test, stopped when the test ends.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

class ServerProcess {
public:
    // Starts `vexmoor-server --port 0` with the database and (optional) configuration file.
    ServerProcess(const std::string& db, const std::string& config) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args = {
            VEXMOOR_BINARY_DIR "/server/vexmoor-server", "--db", db, "--port", "0", "--host", "127.0.0.1"};
        if (!config.empty()) {
            args.push_back("--config");
            args.push_back(config);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The first line says where it listens: "listening on HOST:PORT".
        FILE* in = fdopen(out[0], "r");
        char line[256] = {};
        if (in && std::fgets(line, sizeof line, in)) {
            std::string text(line);
            std::size_t at = text.find("listening on ");
            if (at != std::string::npos) {
                address_ = "http://" + text.substr(at + 13);
                while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
                    address_.pop_back();
            }
        }
        if (in) fclose(in);
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "http://127.0.0.1:PORT", empty when the server did not start.
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = 0;
    std::string address_;
};
