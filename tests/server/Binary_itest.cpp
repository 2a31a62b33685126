// The vexmoor-server program itself: its command line, its first line of output, its shutdown.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RawConnection.h"
#include "SqliteStorage.h"
#include "TempDirectory.h"

// Runs the real server program as a child process, learns its port from the first line it prints,
// talks to it over HTTP and ends it with a signal or waits for it to stop by itself. ServerProcess
// owns the process and the reading end of its output pipe. The tests ask for port 0, so the port
// has to be read from that line before a client can connect. Each test keeps its database in its
// own temporary directory, and starting a second server on the same file shows what outlived the
// first.
extern char** environ;

namespace {

// A running vexmoor-server with its stdout read through a pipe.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> arguments) {
        // The program path goes in first because it is both argv[0] and the file to run. It has to
        // be inserted before the pointers are taken, since inserting moves the strings they point
        // into.
        arguments.insert(arguments.begin(), VEXMOOR_SERVER_BINARY);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copy of the writing end, or reading would never reach the
        // end of output after the child exits, and a server that prints nothing would hang the
        // test.
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
    }
    // A process that finish() has already collected is left alone, because its pid may by then
    // belong to another process.
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_) fclose(out_);
    }

    // The first line the server prints (empty at end of output).
    std::string firstLine() {
        char line[256] = {0};
        // This blocks until a line arrives or the output ends, so it also serves as the wait for
        // the server to start up.
        if (!out_ || !fgets(line, sizeof line, out_)) return {};
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    pid_t pid() const { return pid_; }

    // Sends the signal (if any) and returns the exit code, -1 when it did not exit normally.
    int finish(int signal = 0) {
        if (signal != 0) kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    bool exited_ = false;
};

int portOf(const std::string& line) {
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return -1;
    return std::stoi(line.substr(prefix.size()));
}

// Returns the player's UID, or 0 when there is no answer or no UID in it. The 6 skips the
// characters of "UID": with its quotes and colon, and the number ends at the first character that
// is not a digit.
unsigned login(int port) {
    httplib::Client client("127.0.0.1", port);
    httplib::Result result = client.Post(
        "/user/login/v1.0",
        "deviceid=device-A&mac=device-A&userid=0&sessionid=", "application/x-www-form-urlencoded");
    if (!result) return 0;
    size_t at = result->body.find("\"UID\":");
    return at == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(result->body.substr(at + 6)));
}

}  // namespace

TEST(ServerBinary, ServesOnAFreePortStopsCleanlyAndKeepsItsDatabase) {
    TempDirectory dir;
    unsigned uid = 0;
    // The second pass opens the database the first one left, after finish() has seen that server
    // exit.
    for (int signal : {SIGTERM, SIGINT}) {
        ServerProcess server({"--db", dir.file("game.db"), "--port", "0"});
        int port = portOf(server.firstLine());
        ASSERT_GT(port, 0);
        unsigned seen = login(port);
        EXPECT_GT(seen, 0u);
        if (uid != 0) {
            EXPECT_EQ(seen, uid);  // the same player after a restart
        }
        uid = seen;
        EXPECT_EQ(server.finish(signal), 0);
    }
}

TEST(ServerBinary, StopsAtOnceWhileIdleAndDribblingClientsHoldConnections) {
    TempDirectory dir;
    ServerProcess server({"--db", dir.file("game.db"), "--port", "0"});
    int port = portOf(server.firstLine());
    ASSERT_GT(port, 0);
    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int i = 0; i < 550; ++i) {
        crowd.push_back(std::make_unique<RawConnection>(port));
        // The first 500 connections send nothing. The last 50 send a header but not the blank line
        // that ends the headers, so their requests stay unfinished.
        if (i >= 500) crowd.back()->send("POST /user/login/v1.0 HTTP/1.1\r\nX-Slow: 1\r\n");
    }
    EXPECT_GT(login(port), 0u);  // the server has taken the crowd in and still serves
    auto started = std::chrono::steady_clock::now();
    // The crowd is still connected here; the server has to stop without waiting for any of them.
    EXPECT_EQ(server.finish(SIGTERM), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 2.0);
}

TEST(ServerBinary, AKillDuringAWriteBurstLosesNoAnsweredWrite) {
    TempDirectory dir;
    // Gathered over all five rounds on one database, so a write lost in an early round still shows
    // at the end.
    std::vector<std::string> answered;
    std::mutex answeredMutex;
    for (int round = 0; round < 5; ++round) {
        ServerProcess server({"--db", dir.file("game.db"), "--port", "0"});
        int port = portOf(server.firstLine());
        ASSERT_GT(port, 0);
        std::atomic<int> count{0};
        std::atomic<bool> killed{false};
        std::vector<std::thread> writers;
        for (int t = 0; t < 8; ++t) {
            writers.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", port);
                for (int i = 0; !killed; ++i) {
                    // Round, thread and counter make each id unique, as in "r2-t5-17", so finding
                    // it proves that this very request was stored.
                    std::string device =
                        "r" + std::to_string(round) + "-t" + std::to_string(t) + "-" + std::to_string(i);
                    httplib::Result result = client.Post("/user/login/v1.0", "deviceid=" + device,
                                                         "application/x-www-form-urlencoded");
                    // Only logins answered with 200 are held against the server. One cut off by
                    // the kill may or may not be stored, and neither counts.
                    if (!result || result->status != 200) continue;
                    std::lock_guard<std::mutex> lock(answeredMutex);
                    answered.push_back(device);
                    ++count;
                }
            });
        }
        while (count < 40 * (round + 1) && count < 1000000) std::this_thread::yield();
        // Round 0 strikes after at least 40 answers and round 4 after at least 200. The flag is
        // set only afterwards, so the writers are still posting when the kill comes.
        kill(server.pid(), SIGKILL);
        killed = true;
        // The threads use the round's local variables and the answered list, so they must end
        // before the round does.
        for (std::thread& writer : writers) writer.join();
        // Collects the killed process before the next server opens the same database.
        server.finish();
    }
    gameserver::SqliteStorage storage(dir.file("game.db"));
    auto store = storage.beginRead();
    size_t missing = 0;
    for (const std::string& device : answered) missing += store->userByDevice(device) ? 0 : 1;
    EXPECT_EQ(missing, 0u) << "of " << answered.size() << " answered logins";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("game.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

TEST(ServerBinary, ReadsItsConfigurationFile) {
    TempDirectory dir;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server starts.
    std::ofstream(dir.file("server.json")) << R"({"life_seconds": 120})";
    ServerProcess server({"--db", dir.file("game.db"), "--port", "0", "--config", dir.file("server.json")});
    int port = portOf(server.firstLine());
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    httplib::Result result =
        client.Post("/user/login/v1.0", "deviceid=d", "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_NE(result->body.find("\"SYS_LIFETIME_CONF\":120"), std::string::npos) << result->body;
    EXPECT_EQ(server.finish(SIGTERM), 0);
}

TEST(ServerBinary, RefusesBadStartsWithAnExitCode) {
    TempDirectory dir;
    std::ofstream(dir.file("bad.json")) << "{ not json";
    std::ofstream(dir.file("not.db")) << std::string(4096, 'x');
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // Code 2 stands for a command line that cannot be used, with no --db or a port that is no
    // number. Code 1 stands for a start that fails on what the arguments point to.
    const Case cases[] = {
        {{"--port", "0"}, 2},
        {{"--db", dir.file("a.db"), "--port", "http"}, 2},
        {{"--db", dir.file("a.db"), "--port", "0", "--config", dir.file("bad.json")}, 1},
        {{"--db", dir.file("a.db"), "--port", "0", "--config", dir.file("missing.json")}, 1},
        {{"--db", dir.file("not.db"), "--port", "0"}, 1},
        {{"--db", dir.file("no/such/dir/a.db"), "--port", "0"}, 1},
        {{"--db", dir.file("a.db"), "--port", "0", "--levels", dir.file("no-levels")}, 1},
    };
    for (const Case& c : cases) {
        ServerProcess server(c.arguments);
        // An empty line means the output ended with nothing printed, so the server gave up before
        // announcing a port.
        EXPECT_EQ(server.firstLine(), "");
        // No signal is sent; the server has to end by itself. The label is the second argument, so
        // each row needs at least two.
        EXPECT_EQ(server.finish(), c.exitCode) << c.arguments[1];
    }
}
