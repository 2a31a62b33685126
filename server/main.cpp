// vexmoor-server: the reference game server (see README.md).
#include <csignal>
#include <cstdio>
#include <iostream>

#include <pthread.h>

#include "GameHttpServer.h"
#include "GameService.h"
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

    // The signals are taken by sigwait() below, so every thread started from here on blocks them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        SqliteStorage storage(options->databasePath);
        GameService service(storage, config);
        GameHttpServer http(service, &std::cerr);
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
