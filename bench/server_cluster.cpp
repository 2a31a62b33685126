// The game server as many processes on one PostgreSQL database behind the load balancer
// (scripts/serve): the game's request mix at 100 000 players under wrk, with 1, 2 and 4 server
// processes side by side in one run, at 16 and 64 clients. The data set is written straight into a
// throw-away cluster (a few minutes) and vacuumed; its database runs without disk flushes, as
// scripts/serve's does, so the figures compare the processes, not the disk.
//
// One process alone can use every core of this machine, so more of them on the same machine only
// share it. To measure what more machines give, the run models them: each server process gets
// processors of its own (taskset) as a machine of that size would, with the same threads in every
// run; the database, the load balancer and wrk share the other processors, as the bigger database
// machine and the clients would. One process free to use the whole machine is measured beside it.
// Each run also reports the processor time that the servers and the database spent per request.
// VEXMOOR_BENCH_CLUSTER_PLAYERS sets the number of players, VEXMOOR_BENCH_SECONDS each run's
// length (default 5).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "BenchMain.h"
#include "LevelScoreLimits.h"
#include "LoadRun.h"
#include "PostgresCluster.h"
#include "PostgresStorage.h"
#include "ProcessorShare.h"
#include "ServerDataset.h"
#include "ServerMix.h"
#include "StorageError.h"
#include "cluster/Deployment.h"

namespace {

uint32_t players() {
    const char* set = std::getenv("VEXMOOR_BENCH_CLUSTER_PLAYERS");
    return set && *set ? static_cast<uint32_t>(std::stoul(set)) : 100000;
}

double loadSeconds() {
    const char* set = std::getenv("VEXMOOR_BENCH_SECONDS");
    return set && *set ? std::max(1.0, std::stod(set)) : 5.0;
}

// The same players, friends, sessions and scores as ServerDataset's sets, made by the database
// itself from the same formulas.
void fill(const std::string& address, uint32_t count, const std::map<uint32_t, uint32_t>& maxima) {
    { gameserver::PostgresStorage schema(address); }
    gameserver::PostgresConnection db(address);
    std::string n = std::to_string(count);
    std::string base = std::to_string(ServerDataset::kFacebookBase);
    // Foreign keys are not checked while the set is written (it is consistent by construction).
    db.exec("SET session_replication_role = replica");
    db.exec("SET statement_timeout = 0");  // a server's limit, not one for writing millions of rows
    std::fprintf(stderr, "data set: %u players\n", count);
    db.run(
        "INSERT INTO users (uid, device_id, nickname, country, character_id, facebook_uid, facebook_expires,"
        " created_at, last_login, facebook_verified)"
        " SELECT g, 'bench-device-' || lpad(g::text, 8, '0'), 'Player ' || g, 'US', 1, $2::bigint + g, 0, 1, "
        "1,"
        " false FROM generate_series(1, $1::integer) g",
        {n, base});
    db.run("SELECT setval('users_uid_seq', $1::integer)", {n});
    db.run(
        "INSERT INTO sessions (uid, token_digest, expires_at)"
        " SELECT g, encode(sha256(('bench-' || g || '-session')::bytea), 'hex'), 4102444800000"
        " FROM generate_series(1, $1::integer) g",
        {n});
    std::fprintf(stderr, "data set: 100 friends each\n");
    db.run(
        "INSERT INTO facebook_friends (uid, friend_facebook_uid)"
        " SELECT g, $2::bigint + (g - 1 + o + $1::integer) % $1::integer + 1"
        " FROM generate_series(1, $1::integer) g, generate_series(-50, 50) o WHERE o <> 0",
        {n, base});
    db.run(
        "INSERT INTO friend_links (uid, friend_uid)"
        " SELECT g, (g - 1 + o + $1::integer) % $1::integer + 1"
        " FROM generate_series(1, $1::integer) g, generate_series(-50, 50) o WHERE o <> 0",
        {n});
    std::fprintf(stderr, "data set: ten scores each\n");
    for (uint32_t level = ServerDataset::kFirstLevel;
         level < ServerDataset::kFirstLevel + ServerDataset::kLevels; ++level) {
        auto maximum = maxima.find(level);
        uint32_t top = maximum == maxima.end() ? 1000 : maximum->second;
        db.run(
            "INSERT INTO scores (level, uid, score, achieved_at)"
            " SELECT $2::integer, g, (g::bigint * 7919 + $2::integer) % $3::integer + 1, 1767225600000 + g"
            " FROM generate_series(1, $1::integer) g",
            {n, std::to_string(level), std::to_string(top)});
    }
    // Vacuumed as well as analysed, as a database that has run for a while is: otherwise the
    // autovacuum of the fresh rows runs during the measurement, and every index-only scan (a
    // player's friends) visits the rows as well.
    db.exec("VACUUM ANALYZE");
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// The postmaster of a cluster folder (scripts/postgres-cluster), 0 when it cannot be read.
pid_t postmaster(const std::string& folder) {
    std::ifstream file(folder + "/data/postmaster.pid");
    long pid = 0;
    file >> pid;
    return static_cast<pid_t>(pid);
}

struct Run {
    loadrun::Figures figures;
    double serverMicroseconds = 0;    // processor time of the server processes per request
    double databaseMicroseconds = 0;  // of the database's processes per request
};

Run measure(const Deployment& deployment, pid_t database, const std::string& script, int clients,
            double seconds, const std::string& loadProcessors) {
    std::vector<pid_t> servers(deployment.servers().begin(), deployment.servers().end());
    double serverBefore = ProcessorShare::seconds(servers);
    double databaseBefore = ProcessorShare::seconds({database});
    Run run;
    run.figures = loadrun::runWrk(deployment.port(), script, clients, seconds, loadProcessors);
    double requests = run.figures.requestsPerSecond * static_cast<int>(seconds);
    if (requests > 0) {
        run.serverMicroseconds = (ProcessorShare::seconds(servers) - serverBefore) * 1e6 / requests;
        run.databaseMicroseconds = (ProcessorShare::seconds({database}) - databaseBefore) * 1e6 / requests;
    }
    return run;
}

}  // namespace

int main() {
    std::string error;
    auto maxima = gameserver::LevelScoreLimits::load(VEXMOOR_SOURCE_DIR "/content/levels", error);
    if (!maxima) {
        std::fprintf(stderr, "server_cluster: %s\n", error.c_str());
        return 1;
    }
    PostgresCluster& cluster = PostgresCluster::shared();
    if (cluster.address().empty()) {
        std::fprintf(stderr, "server_cluster: the PostgreSQL cluster did not start\n");
        return 1;
    }
    uint32_t count = players();
    std::string database;
    try {
        database = cluster.freshDatabase();
        fill(database, count, *maxima);
    } catch (const gameserver::StorageError& failure) {
        std::fprintf(stderr, "server_cluster: the data set could not be written: %s\n", failure.what());
        return 1;
    }
    std::filesystem::create_directories(ServerDataset::cacheFolder());
    std::string script = ServerMix::script(count, *maxima);
    double seconds = loadSeconds();

    // A modelled machine per server process: four of them take at most a third of the processors,
    // because the database does most of the work of a request (see the processor times printed).
    // Requests wait for the database most of their time, so each process runs eight threads per
    // processor; every run, one process or four, gets the same.
    std::vector<int> processors = ProcessorShare::available();
    int share = std::max<int>(1, static_cast<int>(processors.size()) / 12);
    bool modelled = static_cast<int>(processors.size()) >= 4 * share + 2;
    std::vector<int> rest(processors.begin() + (modelled ? 4 * share : 0), processors.end());
    std::string restList = modelled ? ProcessorShare::list(rest) : "";
    pid_t databaseProcess = postmaster(cluster.folder());
    if (modelled && databaseProcess > 0) ProcessorShare::pin(databaseProcess, rest);
    std::string threads = std::to_string(8 * share);
    if (modelled) {
        std::printf(
            "cluster: each server process on %d processor%s of its own (taskset, as on a machine of that "
            "size) "
            "with %s threads; the database, the load balancer and wrk on the other %zu of %zu\n",
            share, share == 1 ? "" : "s", threads.c_str(), rest.size(), processors.size());
    } else {
        std::printf("cluster: %zu processors are too few to model machines; every process shares them all\n",
                    processors.size());
    }

    std::map<int, std::map<int, Run>> runs;  // by processes, then clients
    long long failed = 0;
    auto report = [&](const char* what, int processes, int clients, const Run& run) {
        const loadrun::Figures& f = run.figures;
        std::printf(
            "cluster %u players, %d processes%s, %2d clients: %8.1f requests/s, p50 %6.2f ms, p99 %7.2f ms,"
            " %lld failed; per request %4.0f us server, %4.0f us database processor time%s\n",
            count, processes, what, clients, f.requestsPerSecond, f.p50Ms, f.p99Ms, f.failures,
            run.serverMicroseconds, run.databaseMicroseconds, f.ok ? "" : (" (" + f.error + ")").c_str());
        std::fflush(stdout);
        failed += f.failures;
    };
    for (int processes : {1, 2, 4}) {
        std::vector<std::string> options;
        if (modelled) options = {"--cores-each", std::to_string(share), "--threads", threads};
        Deployment deployment(processes, VEXMOOR_SERVER_BINARY, database, options);
        if (!deployment.ready()) {
            std::fprintf(stderr, "server_cluster: scripts/serve did not start %d processes\n", processes);
            return 1;
        }
        loadrun::runWrk(deployment.port(), script, 16, 2, restList);  // warm the caches and the connections
        for (int clients : {16, 64}) {
            runs[processes][clients] =
                measure(deployment, databaseProcess, script, clients, seconds, restList);
            report(modelled ? " (modelled machines)" : "", processes, clients, runs[processes][clients]);
        }
    }
    if (modelled) {
        // For comparison: one process sized as by default for, and free to use, the whole machine.
        Deployment whole(1, VEXMOOR_SERVER_BINARY, database);
        if (whole.ready()) {
            loadrun::runWrk(whole.port(), script, 16, 2, restList);
            report(" (the whole machine)", 1, 64,
                   measure(whole, databaseProcess, script, 64, seconds, restList));
        }
    }

    const loadrun::Figures& one = runs[1][64].figures;
    const loadrun::Figures& four = runs[4][64].figures;
    unsigned cores = static_cast<unsigned>(processors.size());
    double wanted = cores >= 8 ? 2.0 : 0.9;
    std::printf(
        "budget 6 server: the mix at %u players on PostgreSQL, 64 clients, 4 processes against 1%s: %.0f "
        "against %.0f requests/s, %.2fx (budget %.1fx on %u cores): %s\n",
        count, modelled ? " (a machine of its own each)" : "", four.requestsPerSecond, one.requestsPerSecond,
        ratio(four.requestsPerSecond, one.requestsPerSecond), wanted, cores,
        verdict(ratio(four.requestsPerSecond, one.requestsPerSecond) >= wanted));
    std::printf(
        "budget 6 server: the mix at %u players on PostgreSQL, 64 clients, 4 processes, p99 against p50: "
        "%.2f ms against %.2f ms, %.1fx (budget 10x): %s\n",
        count, four.p99Ms, four.p50Ms, ratio(four.p99Ms, four.p50Ms),
        verdict(four.p50Ms > 0 && ratio(four.p99Ms, four.p50Ms) <= 10));
    std::printf("budget 6 server: requests of the mix that failed: %lld (budget 0): %s\n", failed,
                verdict(failed == 0));
    return 0;
}
