// Four server processes behind the load balancer on one PostgreSQL database behave as one server:
// racing requests resolve once, and the deployment survives a killed process and a database
// restart. The deployment starts once for the program; the fault tests come last.
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Deployment.h"
#include "LevelScoreLimits.h"
#include "PostgresConnection.h"

namespace {

// Posts form-encoded requests through the load balancer and checks that the JSON answers agree
// with what the shared database holds. The fixture's helpers carry each test: post() turns a reply
// into an Answer, login() and bind() prepare players, race() releases threads together, and
// count() asks PostgreSQL directly, past the servers. The tests share one deployment and its
// database, so they keep apart by using device names and Facebook ids of their own. The fault
// tests reuse the same helpers inside burst(), which uploads scores while a given action disturbs
// the deployment and then compares acknowledged scores with the stored rows.
struct Answer {
    int http = 0;  // 0: no answer at all
    Json::Value json;
    // With no answer json is null; the const lookups then give null and asUInt() gives 0, so a
    // lost reply cannot be taken for the success value 1.
    unsigned status() const { return json["RESULT"]["STATUS"].asUInt(); }
};

// The local static is built on the first call, made from the first SetUp(), and destroyed at
// program exit, which stops the processes. Starting it lazily keeps the cost away from runs that
// filter these tests out.
Deployment& deployment() {
    static Deployment shared(4, VEXMOOR_SERVER_BINARY);
    return shared;
}

class ClusterTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test posts to port 0
    // when the deployment did not come up.
    void SetUp() override { ASSERT_TRUE(deployment().ready()) << "scripts/serve did not start"; }

    // Makes a client per call, so racing threads share no connection object. The body must already
    // be form-encoded; nothing is escaped here.
    static Answer post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", deployment().port());
        // Longer than the 12 seconds the restart test allows, so an answer that is too slow is
        // still received and measured instead of turning into no answer.
        client.set_read_timeout(15, 0);
        Answer answer;
        httplib::Result result = client.Post(path, body, "application/x-www-form-urlencoded");
        // Returning the default Answer leaves http at 0, which is how burst() tells a lost
        // connection from a refusal.
        if (!result) return answer;
        answer.http = result->status;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        const std::string& text = result->body;
        reader->parse(text.data(), text.data() + text.size(), &answer.json, &errors);
        return answer;
    }

    struct Player {
        uint32_t uid = 0;
        std::string session;
        // Comes first in a request body; callers append further fields, each with its leading
        // ampersand.
        std::string auth() const { return "userid=" + std::to_string(uid) + "&sessionid=" + session; }
    };

    // The check is not fatal, so after a login without an answer the caller goes on with uid 0 and
    // an empty session. Logging in again with the same device name gives the same player a new
    // session.
    static Player login(const std::string& device) {
        Answer answer = post("/user/login/v1.0", "deviceid=" + device);
        EXPECT_EQ(answer.status(), 1u) << device;
        return {answer.json["USER_GAMEINFO"]["UID"].asUInt(), answer.json["SESSION_ID"].asString()};
    }

    // Takes friends as a comma-separated list without brackets, for example "8200", and puts it
    // into fbuids=[8200].
    static void bind(const Player& player, uint64_t facebookId, const std::string& friends) {
        Answer answer =
            post("/friend/bind/facebook/v1.0", player.auth() + "&facebookuid=" + std::to_string(facebookId) +
                                                   "&accesstoken=t&fbuids=[" + friends + "]");
        EXPECT_EQ(answer.status(), 1u);
    }

    // Runs body(i) for i in [0, count) on `count` threads started together.
    template <typename Body>
    static void race(int count, Body body) {
        // Holds the threads back until all of them exist; otherwise the first could finish before
        // the last is created and nothing would race.
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) {
            // The index is captured by value because the loop changes it. The flag and body can be
            // captured by reference since both outlive the joins below.
            threads.emplace_back([&go, &body, i] {
                while (!go.load()) std::this_thread::yield();
                body(i);
            });
        }
        go = true;
        // Joining also makes everything the threads wrote visible to the caller, so tests read
        // plain vectors afterwards without a lock.
        for (std::thread& thread : threads) thread.join();
    }

    // Opens a connection of its own and returns the first column of the first row, so the
    // statement must yield a row, as count(*) does even when nothing matches.
    static int64_t count(const std::string& sql, const std::vector<std::optional<std::string>>& values) {
        gameserver::PostgresConnection db(deployment().database());
        return db.run(sql.c_str(), values).integer(0, 0);
    }
};

}  // namespace

TEST_F(ClusterTest, FirstLoginsOfOneDeviceMakeOnePlayerWithOneValidSession) {
    // Sized before the race, so each thread assigns its own element and the vector never
    // reallocates under them.
    std::vector<Player> players(32);
    race(32, [&players](int i) { players[i] = login("racing-device"); });
    std::set<uint32_t> uids;
    for (const Player& player : players) uids.insert(player.uid);
    EXPECT_EQ(uids.size(), 1u);
    // Equal uids in the answers do not rule out a second row for the device, so the table is
    // counted as well.
    EXPECT_EQ(count("SELECT count(*) FROM users WHERE device_id = $1", {std::string("racing-device")}), 1);
    // Each login ended the one before: exactly one of the sessions still opens the door.
    int valid = 0;
    for (const Player& player : players)
        valid += post("/friend/givelife/list/v1.0", player.auth()).status() == 1;
    EXPECT_EQ(valid, 1);
}

TEST_F(ClusterTest, RacingScoreUploadsKeepTheHighest) {
    std::string error;
    auto limits = gameserver::LevelScoreLimits::load(VEXMOOR_SOURCE_DIR "/content/levels", error);
    ASSERT_TRUE(limits && !limits->empty()) << error;
    // The map goes from level to its highest permitted score; any level would do, and scores must
    // stay within its limit.
    uint32_t level = limits->begin()->first;
    uint32_t maximum = limits->begin()->second;
    Player player = login("score-racer");
    std::atomic<uint32_t> highest{0};
    std::atomic<int> failed{0};
    race(32, [&](int t) {
        for (int i = 0; i < 40; ++i) {
            // Mixes the request number so that scores arrive out of order, and keeps them in
            // 1..maximum. With a maximum of 5000, request 0 sends 1 and request 1 sends 1 + 7919 %
            // 5000 = 2920. The largest product, 1279 * 7919, fits in 32 bits.
            uint32_t score = 1 + static_cast<uint32_t>((t * 40 + i) * 7919u) % maximum;
            Answer answer =
                post("/ranking/upload/levelscore/v1.0",
                     player.auth() + "&lv=" + std::to_string(level) + "&score=" + std::to_string(score));
            if (answer.status() != 1) {
                ++failed;
                continue;
            }
            // Raises the shared maximum without a lock: a failed exchange reloads seen, and the
            // loop ends once another thread has stored a score at least as high. Only acknowledged
            // scores get here.
            uint32_t seen = highest.load();
            while (score > seen && !highest.compare_exchange_weak(seen, score)) {
            }
        }
    });
    EXPECT_EQ(failed.load(), 0);
    Answer ranking =
        post("/ranking/level/friend/v1.0", player.auth() + "&lv=" + std::to_string(level) + "&page=0");
    // Equality catches both kinds of error: a high score lost to a race and a later, lower one
    // written over it.
    EXPECT_EQ(ranking.json["ME"]["COINSGEMS"].asUInt(), highest.load());
}

TEST_F(ClusterTest, TwoPlayersBindingOneFacebookIdLeaveOneHolder) {
    Player ann = login("bind-ann");
    Player bob = login("bind-bob");
    for (int round = 0; round < 100; ++round) {
        // A new id each round, so both players compete for an id that neither of them holds yet.
        uint64_t facebookId = 7000000 + round;
        int ok = 0;
        std::mutex okMutex;
        race(2, [&](int i) {
            Answer answer = post("/friend/bind/facebook/v1.0",
                                 (i ? bob : ann).auth() + "&facebookuid=" + std::to_string(facebookId) +
                                     "&accesstoken=t&fbuids=[]");
            // ok is a plain int shared by the two threads, so the lock is what keeps both
            // increments.
            std::lock_guard<std::mutex> lock(okMutex);
            ok += answer.status() == 1;
        });
        EXPECT_EQ(ok, 2) << round;  // unverified ids move to whoever binds last
        // Both binds succeed, yet a single row may carry the id: the later bind has to take it
        // away from the earlier holder.
        EXPECT_EQ(count("SELECT count(*) FROM users WHERE facebook_uid = $1", {std::to_string(facebookId)}),
                  1)
            << round;
    }
}

TEST_F(ClusterTest, RacingGivesAndAcceptsMoveEachLifeOnce) {
    Player ann = login("life-ann");
    Player bob = login("life-bob");
    // Each player lists the other's Facebook id, so the friendship is known from both sides before
    // lives are asked for.
    bind(ann, 8100, "8200");
    bind(bob, 8200, "8100");
    std::atomic<int> gives{0};
    std::atomic<unsigned> lives{0};
    for (int round = 0; round < 50; ++round) {
        // One request per round opens room for one life; the four gives that follow compete for
        // it.
        ASSERT_EQ(post("/friend/asklife/v1.0", ann.auth() + "&fbuids=[8200]").status(), 1u);
        race(4, [&](int) {
            Answer answer =
                post("/friend/givelife/v1.0", bob.auth() + "&fuids=[" + std::to_string(ann.uid) + "]");
            // Status 1 alone does not show that a life moved, so the message is compared too. 50
            // rounds of four gives must count 50, not 200.
            if (answer.status() == 1 && answer.json["RESULT"]["MSG"].asString() == "gave 1") ++gives;
        });
        // Starts after the gives have been joined, so the life is already there and the accepts
        // compete only with each other.
        race(4, [&](int) {
            Answer answer =
                post("/friend/givelife/accept/v1.0", ann.auth() + "&fuids=[" + std::to_string(bob.uid) + "]");
            if (answer.status() == 1) lives += answer.json["SUCCESS"].asUInt();
        });
    }
    EXPECT_EQ(gives.load(), 50);
    EXPECT_EQ(lives.load(), 50u);
}

TEST_F(ClusterTest, ProcessesModelledAsMachinesRunOnProcessorsOfTheirOwn) {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    if (CPU_COUNT(&mine) < 3) GTEST_SKIP() << "fewer than three processors";
    // Runs a second set of two servers on the database that is already up, so no further cluster
    // is started. The local object stops them when the test ends.
    Deployment modelled(2, VEXMOOR_SERVER_BINARY, deployment().database(),
                        {"--cores-each", "1", "--threads", "5"});
    ASSERT_TRUE(modelled.ready());
    std::set<int> used;
    for (int pid : modelled.servers()) {
        cpu_set_t set;
        CPU_ZERO(&set);
        ASSERT_EQ(sched_getaffinity(pid, sizeof set, &set), 0);
        EXPECT_EQ(CPU_COUNT(&set), 1);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            // Collects the processors of both servers in one set. Each has exactly one, so a final
            // size of 2 proves they differ.
            if (CPU_ISSET(cpu, &set)) used.insert(cpu);
        }
        // The main thread, the serving loop and the five request threads.
        size_t threads = 0;
        // Linux lists one entry per thread in this folder: 1 main + 1 serving + 5 request threads
        // = 7.
        for (const auto& entry :
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
            (void)entry;
            ++threads;
        }
        EXPECT_EQ(threads, 7u);
    }
    EXPECT_EQ(used.size(), 2u);
    // post() talks to the shared deployment's port, so this request needs a client for the second
    // one.
    httplib::Client client("127.0.0.1", modelled.port());
    httplib::Result login =
        client.Post("/user/login/v1.0", "deviceid=modelled", "application/x-www-form-urlencoded");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
}

namespace {

// 32 clients each uploading a rising score on a level of their own; every acknowledged score is
// remembered. `during` runs in the middle of the burst.
struct Burst {
    // Indexed by client, like acknowledged, so burst() can look up each client's row afterwards.
    std::vector<uint32_t> uids;
    std::vector<uint32_t> acknowledged;  // the highest answered score per client
    std::atomic<int> answered{0};
    std::atomic<int> errorForm{0};  // failures that still came in the game's error form
    std::atomic<int> other{0};      // anything else: no answer, or not the error form
    // Not atomic: burst() updates it under a mutex and reads it after the threads have been
    // joined.
    double slowestSeconds = 0;
};

}  // namespace

class ClusterFaultTest : public ClusterTest {
protected:
    // Logs in 32 players, uploads scores 1 to rounds for each, and runs during on a thread of its
    // own once 200 uploads are acknowledged. 32 * rounds must therefore lie well above 200: 60
    // rounds give 1920 uploads, 150 give 4800. A fatal assertion here leaves only burst(); the
    // calling test continues.
    void burst(Burst& result, const std::string& prefix, int rounds, const std::function<void()>& during) {
        std::string error;
        auto limits = gameserver::LevelScoreLimits::load(VEXMOOR_SOURCE_DIR "/content/levels", error);
        ASSERT_TRUE(limits && !limits->empty()) << error;
        uint32_t level = limits->rbegin()->first;
        std::vector<Player> players;
        // Logins happen before the fault can start, so each client has a valid session when the
        // burst begins.
        for (int i = 0; i < 32; ++i) players.push_back(login(prefix + std::to_string(i)));
        result.uids.clear();
        for (const Player& player : players) result.uids.push_back(player.uid);
        // Gives each thread a slot of its own to write; 0 means that no upload of that client was
        // acknowledged.
        result.acknowledged.assign(32, 0);
        std::mutex slowest;
        std::thread fault([&] {
            while (result.answered.load() < 200) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            during();
        });
        race(32, [&](int t) {
            for (int i = 1; i <= rounds; ++i) {
                auto start = std::chrono::steady_clock::now();
                Answer answer =
                    post("/ranking/upload/levelscore/v1.0",
                         players[t].auth() + "&lv=" + std::to_string(level) + "&score=" + std::to_string(i));
                double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                {
                    // A maximum needs its read and write to be one step, and 32 threads update
                    // this one.
                    std::lock_guard<std::mutex> lock(slowest);
                    result.slowestSeconds = std::max(result.slowestSeconds, seconds);
                }
                if (answer.http != 0 && answer.status() == 1) {
                    // Scores rise with i, so the latest acknowledged one is also the highest and
                    // can simply replace the value.
                    result.acknowledged[t] = static_cast<uint32_t>(i);
                    ++result.answered;
                } else if (answer.http != 0 && answer.json["RESULT"]["STATUS"].isUInt()) {
                    ++result.errorForm;
                } else {
                    ++result.other;
                }
            }
        });
        // The action may still be running when the uploads end; waiting here lets a restart finish
        // before the database is queried.
        fault.join();
        std::printf("%s burst: %d answered, %d failed in the error form, %d otherwise, slowest %.2f s\n",
                    prefix.c_str(), result.answered.load(), result.errorForm.load(), result.other.load(),
                    result.slowestSeconds);
        // Every answered score is in the database.
        gameserver::PostgresConnection db(deployment().database());
        for (size_t t = 0; t < result.uids.size(); ++t) {
            // Without an acknowledged upload the server promised nothing, and a missing row is no
            // error.
            if (result.acknowledged[t] == 0) continue;
            gameserver::PostgresResult rows = db.run("SELECT score FROM scores WHERE uid = $1 AND level = $2",
                                                     {std::to_string(result.uids[t]), std::to_string(level)});
            ASSERT_EQ(rows.rows(), 1) << t;
            // The stored score may be higher than the acknowledged one: an upload can be written
            // although its success answer never reached the client.
            EXPECT_GE(rows.integer(0, 0), result.acknowledged[t]) << t;
        }
    }
};

TEST_F(ClusterFaultTest, ADatabaseRestartFailsRequestsInTheErrorFormAndTheServersRecover) {
    Burst result;
    // The expectation inside the callback fails the test if the restart command itself does not
    // exit with 0.
    burst(result, "restart-", 150, [] { EXPECT_TRUE(deployment().database("restart")); });
    EXPECT_GT(result.answered.load(), 200);
    // The servers and the load balancer stay up while the database restarts, so each failed
    // request must still get a reply in the game's format.
    EXPECT_EQ(result.other.load(), 0);
    EXPECT_LT(result.slowestSeconds, 12.0);  // nothing waits past the request deadline
    // Within a few seconds of the database coming back, every process answers again.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int inARow = 0;
    while (inARow < 16 && std::chrono::steady_clock::now() < deadline) {
        // One failure sets the count back to 0. With four processes behind the balancer, 16
        // successes in a row leave little room for one that has not recovered.
        inARow = post("/user/login/v1.0", "deviceid=after-restart").status() == 1 ? inARow + 1 : 0;
    }
    EXPECT_GE(inARow, 16);
}

TEST_F(ClusterFaultTest, AKilledProcessLosesNoAnsweredWrite) {
    Burst result;
    // The victim is not started again here, so the shared deployment has one process fewer from
    // this point; tests that need all four must be defined earlier.
    int victim = deployment().servers().front();
    burst(result, "kill-", 60, [victim] { kill(victim, SIGKILL); });
    // The load balancer moved on: the burst went on being answered after the kill.
    EXPECT_GT(result.answered.load(), 32 * 60 / 2);
}

TEST(ClusterStart, AnUnreachableDatabaseStopsTheServerWithOneLine) {
    // The order of the redirections matters: stderr is first joined to the pipe, then stdout alone
    // is sent to /dev/null, so text holds only the error output.
    std::string command = std::string(VEXMOOR_SERVER_BINARY) +
                          " --db postgresql://vexmoor@127.0.0.1:1/vexmoor --port 0 2>&1 >/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    // pclose() returns a wait status, not an exit code. WIFEXITED is tested first so that death by
    // a signal does not pass for exit code 1.
    int status = pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("cannot reach the database"), std::string::npos) << text;
}
