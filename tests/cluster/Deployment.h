// scripts/serve run by a test: N server processes on a throw-away PostgreSQL cluster behind the
// load balancer, stopped (with everything it started) when the object goes.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

class Deployment {
public:
    // binary: the vexmoor-server to run; database: a PostgreSQL database running already, or empty
    // for a cluster of the deployment's own; options: more of scripts/serve's (--threads 8).
    Deployment(int instances, const std::string& binary, const std::string& database = "",
               const std::vector<std::string>& options = {}) {
        std::string count = std::to_string(instances);
        std::vector<std::string> args = {VEXMOOR_SOURCE_DIR "/scripts/serve", "--instances", count, "--port",
                                         "0"};
        args.insert(args.end(), options.begin(), options.end());
        if (database.empty()) {
            args.push_back("--postgres");
        } else {
            args.push_back("--db");
            args.push_back(database);
            database_ = database;
        }
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Set before fork(): the child of a process with threads may only exec.
        setenv("VEXMOOR_SERVER_BINARY", binary.c_str(), 1);
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
        char line[512];
        while (output_ != nullptr && fgets(line, sizeof line, output_) != nullptr) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            int pid = 0;
            char address[256] = {};
            char folder[256] = {};
            if (std::sscanf(text.c_str(), "server %d %255s", &pid, address) == 2) servers_.push_back(pid);
            if (std::sscanf(text.c_str(), "database %255s %255s", address, folder) == 2) {
                database_ = address;
                databaseFolder_ = folder;
            }
            if (text.rfind("serving on http://127.0.0.1:", 0) == 0) {
                port_ = std::stoi(text.substr(text.rfind(':') + 1));
                break;
            }
        }
    }

    ~Deployment() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (output_ != nullptr) fclose(output_);
    }

    Deployment(const Deployment&) = delete;
    Deployment& operator=(const Deployment&) = delete;

    bool ready() const { return port_ > 0 && !database_.empty(); }
    int port() const { return port_; }
    const std::vector<int>& servers() const { return servers_; }
    const std::string& database() const { return database_; }
    // Runs scripts/postgres-cluster COMMAND on the deployment's cluster (restart, stop, start).
    bool database(const std::string& command) const {
        std::string line = std::string(VEXMOOR_SOURCE_DIR "/scripts/postgres-cluster ") + command + " '" +
                           databaseFolder_ + "'";
        return std::system((line + " >/dev/null").c_str()) == 0;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
    std::vector<int> servers_;
    std::string database_;
    std::string databaseFolder_;
};
