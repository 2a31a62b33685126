// The game server at 10 000, 100 000 and 1 000 000 players. First the cost of one ranking, one
// ask for lives and one Facebook binding, run straight on the service (no HTTP) against each data
// set; then the real server under wrk with the game's request mix (5 % login, 20 % score upload,
// 35 % a friends' ranking of 101 players, 15 % asked-me list, 15 % gave-me list, 5 % ask, 5 %
// accept) at 1, 16, 64 and 256 clients, and at 64 clients once more beside 500 idle and 50
// dribbling connections. Budgets are ratios of figures measured in this one run.
// VEXMOOR_BENCH_SERVER_SIZES=10000,100000 picks other sizes (the first and the last are compared);
// VEXMOOR_BENCH_SECONDS sets each load run's length (default 5); VEXMOOR_BENCH_PREPARE_ONLY=1 only
// builds the data sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchMain.h"
#include "GameService.h"
#include "LevelScoreLimits.h"
#include "LoadRun.h"
#include "ServerDataset.h"
#include "ServerMix.h"
#include "SqliteStorage.h"
#include "game/online/ReferenceServer.h"

namespace {

std::map<uint32_t, uint32_t> g_maxima;
std::vector<uint32_t> g_sizes;
// Mean microseconds per request by kind and size: processor time (the budget: the machine is
// shared, and waiting for other programs is no cost of the request) and wall-clock time.
std::map<std::string, std::map<uint32_t, double>> g_costs;
std::map<std::string, std::map<uint32_t, double>> g_wallCosts;

std::vector<uint32_t> sizes() {
    const char* set = std::getenv("VEXMOOR_BENCH_SERVER_SIZES");
    std::string text = set && *set ? set : "10000,100000,1000000";
    std::vector<uint32_t> result;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) result.push_back(static_cast<uint32_t>(std::stoul(item)));
    return result;
}

double loadSeconds() {
    const char* set = std::getenv("VEXMOOR_BENCH_SECONDS");
    return set && *set ? std::max(1.0, std::stod(set)) : 5.0;
}

std::string common(uint32_t uid) {
    return "lang=en&devicetype=2&userid=" + std::to_string(uid) +
           "&sessionid=" + ServerDataset::session(uid) + "&version=1.0";
}

std::string idList(const std::vector<uint64_t>& ids) {
    std::string text = "[";
    for (uint64_t id : ids) text += (text.size() > 1 ? "," : "") + std::to_string(id);
    return text + "]";
}

// One request of the kind for a random player who is not reserved for logins.
std::pair<std::string, std::string> request(const std::string& kind, uint32_t players, std::mt19937& random) {
    uint32_t uid = 1 + random() % (ServerDataset::firstLoginPlayer(players) - 1);
    std::vector<uint32_t> friends = ServerDataset::friendsOf(uid, players);
    if (kind == "ranking") {
        unsigned level = ServerDataset::kFirstLevel + random() % ServerDataset::kLevels;
        return {"/ranking/level/friend/v1.0", "lv=" + std::to_string(level) + "&page=0&" + common(uid)};
    }
    if (kind == "ask") {
        std::vector<uint64_t> asked = {ServerDataset::facebookId(friends[random() % friends.size()]),
                                       ServerDataset::facebookId(friends[random() % friends.size()])};
        return {"/friend/asklife/v1.0", "fbuids=" + idList(asked) + "&" + common(uid)};
    }
    std::vector<uint64_t> listed;
    for (uint32_t other : friends) listed.push_back(ServerDataset::facebookId(other));
    return {"/friend/bind/facebook/v1.0", "facebookuid=" + std::to_string(ServerDataset::facebookId(uid)) +
                                              "&accesstoken=bench&expirationdate=1767225600.000000&fbuids=" +
                                              idList(listed) + "&nickname=Player&" + common(uid)};
}

// Reads the whole file once, so that its pages are in memory as a running server's would be.
void warmFile(const std::string& path) {
    static std::set<std::string> warmed;
    if (!warmed.insert(path).second) return;
    std::ifstream file(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
    }
}

void BM_RequestCost(benchmark::State& state, std::string kind, uint32_t players) {
    std::string path = ServerDataset::prepare(players, g_maxima);
    warmFile(path);
    gameserver::SqliteStorage storage(path);
    gameserver::ServerConfig config;
    config.levelMaximums = g_maxima;
    gameserver::GameService service(storage, config);
    std::mt19937 random(players);
    // The pages a request touches are mapped in the first time: warm them for a second, as a
    // running server would have.
    auto warmUntil = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < warmUntil) {
        auto call = request(kind, players, random);
        service.handle(call.first, call.second);
    }
    int64_t failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto call = request(kind, players, random);
        state.ResumeTiming();
        gameserver::Reply reply = service.handle(call.first, call.second);
        if (reply.status() != gameserver::ReplyStatus::Ok) ++failures;
    }
    if (failures > 0) state.SkipWithError((std::to_string(failures) + " requests failed").c_str());
}

// Collects the mean time of each cost benchmark.
class CostReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            std::vector<std::string> parts;  // "cost/<kind>/<players>/real_time"
            std::stringstream name(run.benchmark_name());
            for (std::string part; std::getline(name, part, '/');) parts.push_back(part);
            if (parts.size() < 3 || parts[0] != "cost") continue;
            std::string kind = parts[1];
            uint32_t players = static_cast<uint32_t>(std::stoul(parts[2]));
            g_costs[kind][players] = run.GetAdjustedCPUTime();  // in the run's unit: microseconds
            g_wallCosts[kind][players] = run.GetAdjustedRealTime();
        }
    }
};

struct LoadResult {
    std::map<int, loadrun::Figures> byClients;
    // 64 clients beside the slow crowd and alone, in turns (the machine is shared: turns let
    // both see the same neighbours), requests/s averaged.
    double besideRate = 0;
    double aloneRate = 0;
};

LoadResult runLoad(uint32_t players, bool withCrowd) {
    LoadResult result;
    std::string database = ServerDataset::prepare(players, g_maxima);
    warmFile(database);
    std::string config = ServerDataset::cacheFolder() + "/server.json";
    std::ofstream(config) << "{}";
    ReferenceServer server(VEXMOOR_SERVER_BINARY, database, {"--config", config});
    if (server.port() <= 0) {
        std::fprintf(stderr, "server_load: the server did not start on %s\n", database.c_str());
        return result;
    }
    std::string script = ServerMix::script(players, g_maxima);
    double seconds = loadSeconds();
    loadrun::runWrk(server.port(), script, 16, 2);  // warm the pages and the connections
    for (int clients : {1, 16, 64, 256}) {
        // The better of two runs: a neighbour's burst on this shared machine only ever slows one down.
        loadrun::Figures figures = loadrun::runWrk(server.port(), script, clients, seconds);
        loadrun::Figures again = loadrun::runWrk(server.port(), script, clients, seconds);
        if (again.requestsPerSecond > figures.requestsPerSecond) {
            again.failures += figures.failures;
            figures = again;
        } else {
            figures.failures += again.failures;
        }
        std::printf(
            "load %8u players %3d clients: %8.1f requests/s, p50 %7.2f ms, p99 %8.2f ms, %lld failed%s\n",
            players, clients, figures.requestsPerSecond, figures.p50Ms, figures.p99Ms, figures.failures,
            figures.ok ? "" : (" (" + figures.error + ")").c_str());
        std::fflush(stdout);
        result.byClients[clients] = figures;
    }
    if (withCrowd) {
        long long reconnects = 0;
        double beside = 0, alone = 0;
        const int kTurns = 2;
        for (int turn = 0; turn < kTurns; ++turn) {
            {
                loadrun::SlowCrowd crowd(server.port(), 500, 50);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                beside += loadrun::runWrk(server.port(), script, 64, seconds).requestsPerSecond;
                reconnects += crowd.reconnects();
            }
            alone += loadrun::runWrk(server.port(), script, 64, seconds).requestsPerSecond;
        }
        result.besideRate = beside / kTurns;
        result.aloneRate = alone / kTurns;
        std::printf(
            "load %8u players  64 clients beside 500 idle and 50 dribbling: %8.1f requests/s, alone in turns "
            "between: %8.1f (the crowd was cut off and came back %lld times)\n",
            players, result.besideRate, result.aloneRate, reconnects);
        std::fflush(stdout);
    }
    return result;
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto maxima = gameserver::LevelScoreLimits::load(VEXMOOR_SOURCE_DIR "/content/levels", error);
    if (!maxima) {
        std::fprintf(stderr, "server_load: %s\n", error.c_str());
        return 1;
    }
    g_maxima = *maxima;
    g_sizes = sizes();
    if (g_sizes.size() < 2) {
        std::fprintf(stderr, "server_load: VEXMOOR_BENCH_SERVER_SIZES needs two sizes or more\n");
        return 1;
    }
    // Build the sets first, so no benchmark's time includes a build.
    for (uint32_t players : g_sizes) ServerDataset::prepare(players, g_maxima);
    const char* prepareOnly = std::getenv("VEXMOOR_BENCH_PREPARE_ONLY");
    if (prepareOnly && std::string(prepareOnly) == "1") return 0;
    for (const char* kind : {"ranking", "ask", "bind"}) {
        for (uint32_t players : g_sizes) {
            benchmark::RegisterBenchmark(
                ("cost/" + std::string(kind) + "/" + std::to_string(players)).c_str(), BM_RequestCost,
                std::string(kind), players)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(1.0)  // short runs at a million players measure the page faults of a cold start
                ->UseRealTime();
        }
    }
    CostReporter reporter;
    if (!runBenchmarks(argc, argv, &reporter)) return 1;

    uint32_t small = g_sizes.front(), large = g_sizes.back();
    std::map<uint32_t, LoadResult> loads;
    for (uint32_t players : g_sizes) loads[players] = runLoad(players, players == large);

    std::printf(
        "\nplayers   | 1 client          | 16                | 64                | 256 (requests/s, p99)\n");
    for (uint32_t players : g_sizes) {
        std::printf("%9u", players);
        for (int clients : {1, 16, 64, 256}) {
            const loadrun::Figures& f = loads[players].byClients[clients];
            std::printf(" | %7.0f, %6.1f ms", f.requestsPerSecond, f.p99Ms);
        }
        std::printf("\n");
    }

    for (const char* kind : {"ranking", "ask", "bind"}) {
        double smallCost = g_costs[kind][small], largeCost = g_costs[kind][large];
        std::printf(
            "budget 6 server: a %s at %u players against %u, processor time: %.3f ms against %.3f ms, %.2fx "
            "(budget 1.5x; wall clock %.3f ms against %.3f ms): %s\n",
            kind, large, small, largeCost / 1000, smallCost / 1000, ratio(largeCost, smallCost),
            g_wallCosts[kind][large] / 1000, g_wallCosts[kind][small] / 1000,
            verdict(smallCost > 0 && largeCost > 0 && ratio(largeCost, smallCost) <= 1.5));
    }
    const LoadResult& largeLoad = loads[large];
    double one = largeLoad.byClients.count(1) ? largeLoad.byClients.at(1).requestsPerSecond : 0;
    const loadrun::Figures sixtyFour =
        largeLoad.byClients.count(64) ? largeLoad.byClients.at(64) : loadrun::Figures();
    unsigned cores = std::thread::hardware_concurrency();
    double scaling = cores >= 8 ? 4.0 : 1.5;
    std::printf(
        "budget 6 server: the mix at %u players, 64 clients against 1: %.0f against %.0f requests/s, %.2fx "
        "(budget %.1fx on %u cores): %s\n",
        large, sixtyFour.requestsPerSecond, one, ratio(sixtyFour.requestsPerSecond, one), scaling, cores,
        verdict(ratio(sixtyFour.requestsPerSecond, one) >= scaling));
    double smallMix = loads[small].byClients.count(64) ? loads[small].byClients.at(64).requestsPerSecond : 0;
    double spread =
        std::max(ratio(smallMix, sixtyFour.requestsPerSecond), ratio(sixtyFour.requestsPerSecond, smallMix));
    std::printf(
        "budget 6 server: the mix at 64 clients, %u players against %u: %.0f against %.0f requests/s, %.2fx "
        "apart (budget 1.5x): %s\n",
        small, large, smallMix, sixtyFour.requestsPerSecond, spread,
        verdict(smallMix > 0 && sixtyFour.requestsPerSecond > 0 && spread <= 1.5));
    std::printf(
        "budget 6 server: the mix at %u players, 64 clients, p99 against p50: %.2f ms against %.2f ms, %.1fx "
        "(budget 10x): %s\n",
        large, sixtyFour.p99Ms, sixtyFour.p50Ms, ratio(sixtyFour.p99Ms, sixtyFour.p50Ms),
        verdict(sixtyFour.p50Ms > 0 && ratio(sixtyFour.p99Ms, sixtyFour.p50Ms) <= 10));
    std::printf(
        "budget 6 server: the mix at %u players, 64 clients, beside 500 idle and 50 dribbling clients "
        "against alone: %.0f against %.0f requests/s, %.2fx (budget 0.9x): %s\n",
        large, largeLoad.besideRate, largeLoad.aloneRate, ratio(largeLoad.besideRate, largeLoad.aloneRate),
        verdict(ratio(largeLoad.besideRate, largeLoad.aloneRate) >= 0.9));
    long long failed = 0;
    for (auto& load : loads) {
        for (auto& entry : load.second.byClients) failed += entry.second.failures;
    }
    std::printf("budget 6 server: requests of the mix that failed: %lld (budget 0): %s\n", failed,
                verdict(failed == 0));
    return 0;
}
