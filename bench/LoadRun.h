// The load generator's side of the server benchmark: the server program started on a data set,
// wrk driving the request mix at it, and a crowd of idle and dribbling clients beside it.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Measures a server on the loopback address: runWrk() runs the wrk program as a child process,
// blocks until it exits and turns its printed report into Figures, while SlowCrowd holds slow
// connections open from a thread of its own. The two share only the port they are given, so a
// crowd weighs on a measurement only while it exists: construct it before runWrk() and destroy it
// afterwards. The environment declared here is handed on to the child.
extern char** environ;

namespace loadrun {

// ok turns true only once the requests per second were read; error is filled when runWrk() returns
// without them.
struct Figures {
    double requestsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long long failures = 0;  // answers that were not 2xx, and socket errors
    bool ok = false;
    std::string error;
};

// "us" and "ms" are tested before the bare "s" that both contain: "850.00us" gives 0.85, "12.50ms"
// gives 12.5 and "1.20s" gives 1200. stod() stops at the unit, and throws when no number leads.
inline double toMs(const std::string& text) {
    double value = std::stod(text);
    if (text.find("us") != std::string::npos) return value / 1000;
    if (text.find("ms") != std::string::npos) return value;
    if (text.find('s') != std::string::npos) return value * 1000;
    return value;
}

// Runs wrk with the script for `seconds` at `connections` clients and reads its figures; on the
// processors listed ("0,1"), when given.
inline Figures runWrk(int port, const std::string& script, int connections, double seconds,
                      const std::string& processors = "") {
    Figures figures;
    std::string output = "/tmp/vexmoor-bench-wrk-" + std::to_string(getpid()) + ".txt";
    // wrk refuses more threads than connections: 2 connections get 2 threads, 64 get 4.
    int threads = std::min(connections, 4);
    std::vector<std::string> arguments;
    // taskset replaces itself with wrk, so the pid waited for below is wrk's either way.
    if (!processors.empty()) arguments = {"taskset", "-c", processors};
    arguments.insert(arguments.end(),
                     {"wrk", "-t" + std::to_string(threads), "-c" + std::to_string(connections),
                      "-d" + std::to_string(static_cast<int>(seconds)) + "s", "--timeout", "30s", "--latency",
                      "-s", script, "http://127.0.0.1:" + std::to_string(port)});
    // These pointers reach into the strings of `arguments`, which must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    // With processors given, argv[0] is taskset, so a missing wrk is not noticed here but below,
    // as a report without figures.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        figures.error = "wrk cannot be started";
        return figures;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream file(output);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "Requests/sec:") {
            figures.requestsPerSecond = std::stod(second);
            figures.ok = true;
        } else if (first == "50%") {
            figures.p50Ms = toMs(second);
        } else if (first == "99%") {
            figures.p99Ms = toMs(second);
        } else if (first == "Non-2xx") {
            // "Non-2xx or 3xx responses: 12" adds 12, the number after the last space.
            figures.failures += std::stoll(line.substr(line.rfind(' ') + 1));
        } else if (first == "Socket" && second == "errors:") {
            // "Socket errors: connect 0, read 3, write 0, timeout 2" adds 5; stoll() stops at each
            // comma.
            for (const char* kind : {"connect ", "read ", "write ", "timeout "}) {
                size_t at = line.find(kind);
                if (at != std::string::npos)
                    figures.failures += std::stoll(line.substr(at + std::string(kind).size()));
            }
        }
    }
    std::remove(output.c_str());
    if (!figures.ok) figures.error = "wrk gave no figures";
    return figures;
}

// Clients that cost a server without an event loop a thread each: `idle` connections that never
// send, and `dribbling` ones that send one header line every two seconds. The server closes them
// at its deadlines; they come back at once, as a hostile crowd would.
class SlowCrowd {
public:
    SlowCrowd(int port, int idle, int dribbling) : port_(port) {
        for (int i = 0; i < idle + dribbling; ++i) clients_.push_back({connect(), i >= idle, 0});
        // Started last, with clients_ filled: from here until the join only this thread touches
        // the list.
        thread_ = std::thread([this] { run(); });
    }
    ~SlowCrowd() {
        // run() sees the flag after at most one poll timeout (100 ms). The join comes before the
        // closing because run() still uses and replaces the descriptors.
        stop_ = true;
        thread_.join();
        for (Client& client : clients_) ::close(client.fd);
    }
    long long reconnects() const { return reconnects_; }

private:
    struct Client {
        int fd;
        bool dribbles;
        int lines;
    };

    int connect() const {
        // Close-on-exec keeps a wrk started meanwhile from inheriting the socket, which would hold
        // the connection open after our close.
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return fd;
    }

    void run() {
        auto nextLine = std::chrono::steady_clock::now();
        while (!stop_) {
            std::vector<pollfd> fds;
            // Rebuilt each round, as reconnecting changes descriptors; entry i belongs to
            // clients_[i].
            for (Client& client : clients_) fds.push_back({client.fd, POLLIN, 0});
            poll(fds.data(), fds.size(), 100);
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buffer[512];
                // Bytes received are thrown away; 0 (closed by the server) or an error leads to a
                // new connection.
                if (recv(clients_[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) continue;
                ::close(clients_[i].fd);
                clients_[i].fd = connect();
                clients_[i].lines = 0;
                ++reconnects_;
            }
            if (std::chrono::steady_clock::now() < nextLine) continue;
            // Advances from the planned time, not from now, so late rounds do not stretch the
            // two-second rhythm.
            nextLine += std::chrono::seconds(2);
            for (Client& client : clients_) {
                if (!client.dribbles) continue;
                // A connection sends the request line first, then "X-Slow-2: 1", "X-Slow-3: 1" and
                // so on. The blank line that would end the headers is never sent, so the request
                // stays unfinished.
                std::string line = client.lines++ == 0 ? "POST /user/login/v1.0 HTTP/1.1\r\n"
                                                       : "X-Slow-" + std::to_string(client.lines) + ": 1\r\n";
                // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
                // SIGPIPE that would end the program.
                send(client.fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
    }

    int port_;
    std::vector<Client> clients_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> reconnects_{0};
    std::thread thread_;
};

}  // namespace loadrun
