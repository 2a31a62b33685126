/*
 * Checks how the server's settings are read from JSON, given as text or as a file, and how version
 * texts are ordered. Settings that are left out take defaults, while an unknown name, a wrong type
 * or a value out of range refuses the whole input. A refusal comes back as an empty optional, with
 * its reason in the caller's error string, so the tests look at both. The version tests need no
 * configuration and only use the less-than operator.
 */
#include <gtest/gtest.h>

#include "ServerConfig.h"
#include "TempDirectory.h"
#include "VersionNumber.h"

#include <fstream>

using gameserver::ServerConfig;
using gameserver::VersionNumber;

TEST(ServerConfig, EmptyObjectGivesTheDefaults) {
    std::string error;
    std::optional<ServerConfig> config = ServerConfig::parse("{}", error);
    ASSERT_TRUE(config) << error;
    // These values are what a server runs with when its file says nothing, so changing a default
    // in ServerConfig means changing it here too.
    EXPECT_EQ(config->lifeSeconds, 600u);
    EXPECT_EQ(config->chartboostSwitches, 1u);
    EXPECT_DOUBLE_EQ(config->chartboostFrozenSwitches, 1.0);
    EXPECT_EQ(config->latestVersion, "");
    EXPECT_EQ(config->deviceType, 2u);
}

TEST(ServerConfig, ReadsEverySetting) {
    TempDirectory dir;
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before load() opens it; a named stream could still hold the text in its buffer.
    std::ofstream(dir.file("server.json")) << R"({
        "life_seconds": 300, "ranking_page_size": 5, "session_seconds": 3600,
        "app_version": {"latest": "1.2.0", "minimum": "1.1", "download_url": "https://example.org/get", "device_type": 3},
        "chartboost": {"switches": 4, "frozen_switches": 2.5},
        "http": {"max_connections": 100, "request_seconds": 2.5, "idle_seconds": 1, "write_seconds": 3,
                 "worker_threads": 8},
        "facebook": {"verify_url": "https://graph.example/debug_token", "app_id": "42", "app_secret": "s",
                     "timeout_seconds": 2}})";
    std::string error;
    std::optional<ServerConfig> config = ServerConfig::load(dir.file("server.json"), error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->lifeSeconds, 300u);
    EXPECT_EQ(config->rankingPageSize, 5u);
    EXPECT_EQ(config->sessionSeconds, 3600);
    EXPECT_EQ(config->latestVersion, "1.2.0");
    EXPECT_EQ(config->minimumVersion, "1.1");
    EXPECT_EQ(config->downloadUrl, "https://example.org/get");
    EXPECT_EQ(config->deviceType, 3u);
    EXPECT_EQ(config->chartboostSwitches, 4u);
    EXPECT_DOUBLE_EQ(config->chartboostFrozenSwitches, 2.5);
    EXPECT_EQ(config->maxConnections, 100u);
    EXPECT_DOUBLE_EQ(config->requestSeconds, 2.5);
    EXPECT_DOUBLE_EQ(config->idleSeconds, 1);
    EXPECT_DOUBLE_EQ(config->writeSeconds, 3);
    EXPECT_EQ(config->workerThreads, 8u);
    EXPECT_EQ(config->facebookVerifyUrl, "https://graph.example/debug_token");
    EXPECT_EQ(config->facebookAppId, "42");
    EXPECT_EQ(config->facebookAppSecret, "s");
    EXPECT_DOUBLE_EQ(config->facebookTimeoutSeconds, 2);
}

TEST(ServerConfig, RefusesBadFilesWithOneLineReasons) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each row has one thing wrong, so the reason can only come from that. Nested settings are
    // named with their group, as in http.max_connections, while top-level ones stand alone.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "the file is not a JSON object"},
        {R"({"life_secs": 5})", "unknown setting life_secs"},
        {R"({"life_seconds": 0})", "life_seconds must be a whole number from 1"},
        {R"({"life_seconds": "600"})", "life_seconds must be a whole number"},
        {R"({"ranking_page_size": 1000})", "ranking_page_size must be a whole number from 1 to 100"},
        {R"({"app_version": {"latest": 2}})", "app_version.latest must be a text"},
        {R"({"app_version": []})", "app_version is not an object"},
        {R"({"chartboost": {"frozen_switches": "x"}})", "chartboost.frozen_switches must be a number"},
        {R"({"http": {"request_seconds": 0}})", "http.request_seconds must be from"},
        {R"({"http": {"max_connections": 0}})", "http.max_connections must be a whole number from 1"},
        {R"({"facebook": {"verify_url": "file:///etc/passwd", "app_id": "1", "app_secret": "s"}})",
         "facebook.verify_url must be an http:// or https:// address"},
        {R"({"facebook": {"verify_url": "https://graph.example/debug_token", "app_id": "1"}})",
         "facebook.app_id and facebook.app_secret are needed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ServerConfig::parse(c.text, error)) << c.text;
        // Only a part of the message has to match, so a row may stop before the upper limit: "from
        // 1" accepts whatever range end follows it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ServerConfig::load("/nonexistent/server.json", error));
    // Here the whole message is compared, path included, unlike the fragments above.
    EXPECT_EQ(error, "cannot read /nonexistent/server.json");
}

TEST(VersionNumber, ComparesPartByPart) {
    struct Case {
        const char* older;
        const char* newer;
    };
    // Parts are compared as numbers: 1.2.9 comes before 1.2.10, though as text "9" sorts after
    // "1". An empty text comes before 0.1, and "1.0 beta" is still older than 1.1.
    const Case cases[] = {
        {"1.2.9", "1.2.10"}, {"1.0", "1.0.1"}, {"", "0.1"}, {"1.9", "2"}, {"1.0 beta", "1.1"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(VersionNumber(c.older) < VersionNumber(c.newer)) << c.older << " < " << c.newer;
        // The reverse must be false as well, or an operator that answers true for every pair would
        // pass.
        EXPECT_FALSE(VersionNumber(c.newer) < VersionNumber(c.older)) << c.newer << " < " << c.older;
    }
    // A missing part counts as zero. Neither 1.0 nor 1.0.0 is less than the other, so they rank as
    // equal, while 1.0.1 above is newer than 1.0.
    EXPECT_FALSE(VersionNumber("1.0") < VersionNumber("1.0.0"));
    EXPECT_FALSE(VersionNumber("1.0.0") < VersionNumber("1.0"));
}
