// vexmoor-server: the reference game server (see README.md).
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

#include <pthread.h>
#include <sys/resource.h>

#include "GameHttpServer.h"
#include "GameService.h"
#include "GraphFacebookVerifier.h"
#include "LevelScoreLimits.h"
#include "PostgresStorage.h"
#include "ServerConfig.h"
#include "ServerOptions.h"
#include "SqliteStorage.h"
#include "StorageError.h"

using namespace gameserver;

namespace {

int fail(const std::string& message) {
    std::cerr << "vexmoor-server: " << message << std::endl;
    return 1;
}

// Every connection is a descriptor: take as many as the system allows this process, and keep the
// connection limit below that so the listener never runs out.
size_t connectionRoom(size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    const rlim_t reserve = 64;  // the database, its log, the listener, the verifier's sockets
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > wanted + reserve) return wanted;
    return limit.rlim_cur > reserve ? static_cast<size_t>(limit.rlim_cur - reserve) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<ServerOptions> options =
        ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "vexmoor-server: " << error << '\n' << ServerOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << ServerOptions::usage();
        return 0;
    }
    if (options->version) {
        std::cout << "vexmoor-server " << VEXMOOR_VERSION << '\n';
        return 0;
    }

    ServerConfig config;
    if (!options->configPath.empty()) {
        std::optional<ServerConfig> loaded = ServerConfig::load(options->configPath, error);
        if (!loaded) return fail(error);
        config = *loaded;
    }
    std::optional<std::map<uint32_t, uint32_t>> maxima = LevelScoreLimits::load(options->levelsPath, error);
    if (!maxima) return fail(error);
    config.levelMaximums = std::move(*maxima);

    // The signals are taken by sigwait() below, so every thread started from here on blocks them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        // A postgresql:// address is the store shared by many processes; anything else is a file.
        // The command line sizes this one process for the machine it runs on; the configuration
        // file is the same for every process.
        unsigned threads = options->threads ? options->threads : config.workerThreads;
        if (threads == 0) threads = GameHttpServer::defaultWorkerThreads();
        std::unique_ptr<Storage> storage;
        if (PostgresStorage::isAddress(options->databasePath)) {
            storage = std::make_unique<PostgresStorage>(options->databasePath,
                                                        std::max<size_t>(PostgresStorage::kMaxIdle, threads));
        } else {
            storage = std::make_unique<SqliteStorage>(options->databasePath);
        }
        std::unique_ptr<FacebookVerifier> verifier;
        if (!config.facebookVerifyUrl.empty()) {
            verifier = std::make_unique<GraphFacebookVerifier>(config.facebookVerifyUrl, config.facebookAppId,
                                                               config.facebookAppSecret,
                                                               config.facebookTimeoutSeconds);
        } else {
            std::cerr << "vexmoor-server: Facebook identities are not verified (no facebook.verify_url):"
                         " a binding is believed as claimed"
                      << std::endl;
        }
        GameService service(*storage, config, {}, verifier.get());
        HttpLimits limits;
        limits.maxConnections = connectionRoom(config.maxConnections);
        limits.requestSeconds = config.requestSeconds;
        limits.idleSeconds = config.idleSeconds;
        limits.writeSeconds = config.writeSeconds;
        limits.workerThreads = threads;
        GameHttpServer http(service, &std::cerr, limits);
        int port = http.start(options->host, options->port);
        if (port < 0) return fail("cannot listen on " + options->host + ":" + std::to_string(options->port));
        std::cout << "listening on " << options->host << ':' << port << std::endl;

        // Wait for SIGINT or SIGTERM, waking now and then in case serving ended by itself.
        timespec tick{0, 200 * 1000 * 1000};
        while (sigtimedwait(&signals, nullptr, &tick) < 0) {
            if (http.failed()) return fail("the listening socket failed");
        }
        http.stop();
        std::cerr << "vexmoor-server: stopped" << std::endl;
    } catch (const StorageError& storageError) {
        return fail(storageError.what());
    }
    return 0;
}
