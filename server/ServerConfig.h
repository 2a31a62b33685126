#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace gameserver {

// What the server tells every client at login, and a few limits of its own. Read from a JSON
// file (see README.md); every key is optional and takes the default below when absent.
struct ServerConfig {
    uint32_t lifeSeconds = 600;             // "SYS_LIFETIME_CONF": seconds per regained life
    uint32_t chartboostSwitches = 1;        // "SYS_CHARTBOOST_CONF"."STAND_ALONE_NUM"
    double chartboostFrozenSwitches = 1.0;  // "SYS_CHARTBOOST_CONF"."STAND_ALONE_TIME"
    std::string latestVersion;              // newest application version; empty: never offer one
    std::string minimumVersion;             // older clients must update; empty: never forced
    std::string downloadUrl;
    uint32_t deviceType = 2;
    uint32_t rankingPageSize = 20;
    int64_t sessionSeconds = 30 * 24 * 3600;  // a session not renewed by a login ends after this
    // The highest score of each level by its level number, from the level files (LevelScoreLimits);
    // an upload for a level not listed here is refused.
    std::map<uint32_t, uint32_t> levelMaximums;

    // The HTTP front end ("http" in the file).
    uint64_t maxConnections = 4096;
    double requestSeconds = 10;
    double idleSeconds = 5;
    double writeSeconds = 10;
    uint32_t workerThreads = 0;  // 0: one per core

    // Facebook token verification ("facebook" in the file). Without verifyUrl, bindings are
    // believed as claimed. The secret is never logged or sent anywhere but to verifyUrl.
    std::string facebookVerifyUrl;  // the provider's debug-token endpoint
    std::string facebookAppId;
    std::string facebookAppSecret;
    double facebookTimeoutSeconds = 3;

    // Reads the file; on failure returns nothing and sets error to a one-line reason.
    static std::optional<ServerConfig> load(const std::string& path, std::string& error);
    static std::optional<ServerConfig> parse(const std::string& text, std::string& error);
};

}  // namespace gameserver
