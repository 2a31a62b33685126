/*
 * Turns JSON settings text into a ServerConfig that starts out holding the defaults. load reads
 * the file and hands its text to parse, which checks the top level and then each section that is
 * present, through an ObjectReader over that part of the tree. The readers share one error string;
 * the first failing check writes it and ends the parse, so a caller gets a complete configuration
 * or a single reason. levelMaximums has no key here and stays empty.
 */
#include "ServerConfig.h"

#include <json/json.h>

#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

namespace gameserver {

namespace {

// Reads the members of one object, refusing unknown keys so that a misspelt setting is noticed.
class ObjectReader {
public:
    // Keeps references to the object and the error string, so both must outlive the reader. The
    // prefix only serves messages and is empty at the top level.
    ObjectReader(const Json::Value& object, std::string prefix, std::string& error)
        : object_(object), prefix_(std::move(prefix)), error_(error) {}

    // Has to run before the read methods: jsoncpp's isMember does not accept an array, number or
    // text, and here such a value becomes a message instead.
    bool checkKeys(const std::set<std::string>& known) {
        if (!object_.isObject()) {
            // prefix_ ends with the dot that joins it to member names.
            return fail(prefix_.empty() ? "the file is not a JSON object"
                                        : prefix_.substr(0, prefix_.size() - 1) + " is not an object");
        }
        for (const std::string& key : object_.getMemberNames()) {
            if (!known.count(key)) return fail("unknown setting " + prefix_ + key);
        }
        return true;
    }

    // An absent key counts as success and leaves out alone, which is how the caller's default
    // survives. A key that is present must fit: null, "5", -1 and 2.5 are refused.
    bool readUnsigned(const char* key, uint64_t min, uint64_t max, uint64_t& out) {
        if (!object_.isMember(key)) return true;
        const Json::Value& value = object_[key];
        // isUInt64 comes before asUInt64 because jsoncpp raises an error when asked to convert a
        // negative or too large number.
        if (!value.isIntegral() || !value.isUInt64() || value.asUInt64() < min || value.asUInt64() > max) {
            return fail(prefix_ + key + " must be a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max));
        }
        out = value.asUInt64();
        return true;
    }

    bool readNumber(const char* key, double& out) {
        if (!object_.isMember(key)) return true;
        if (!object_[key].isNumeric()) return fail(prefix_ + key + " must be a number");
        out = object_[key].asDouble();
        return true;
    }

    // out is written before the range check, so after a failure it holds the refused value; parse
    // then drops the whole config.
    bool readSeconds(const char* key, double min, double max, double& out) {
        if (!readNumber(key, out)) return false;
        // Negated so that NaN, for which both comparisons are false, is refused. An idle_seconds
        // of 0 gives "http.idle_seconds must be from 0.100000 to 3600.000000".
        if (!(out >= min && out <= max)) {
            return fail(prefix_ + key + " must be from " + std::to_string(min) + " to " +
                        std::to_string(max));
        }
        return true;
    }

    bool readText(const char* key, std::string& out) {
        if (!object_.isMember(key)) return true;
        if (!object_[key].isString()) return fail(prefix_ + key + " must be a text");
        out = object_[key].asString();
        return true;
    }

private:
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

    const Json::Value& object_;
    std::string prefix_;
    std::string& error_;
};

}  // namespace

std::optional<ServerConfig> ServerConfig::parse(const std::string& text, std::string& error) {
    Json::CharReaderBuilder builder;
    // Strict mode refuses comments, duplicate keys and text after the closing brace, so a setting
    // written twice is an error.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string parseError;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &parseError)) {
        // jsoncpp's report spans several lines; only the first, which gives the position, is kept
        // so that error stays one line.
        std::istringstream lines(parseError);
        std::string first;
        std::getline(lines, first);
        error = "not valid JSON: " + first;
        return std::nullopt;
    }

    ServerConfig config;
    const uint64_t u32 = std::numeric_limits<uint32_t>::max();
    // readUnsigned writes 64-bit values, so narrower fields pass through locals seeded with their
    // defaults. The u32 limit makes the casts back lossless: 4294967295 fits, 4294967296 is
    // refused.
    uint64_t lifeSeconds = config.lifeSeconds, pageSize = config.rankingPageSize;
    uint64_t sessionSeconds = static_cast<uint64_t>(config.sessionSeconds);
    ObjectReader top(root, "", error);
    if (!top.checkKeys({"life_seconds", "ranking_page_size", "session_seconds", "app_version", "chartboost",
                        "http", "facebook"}) ||
        !top.readUnsigned("life_seconds", 1, u32, lifeSeconds) ||
        !top.readUnsigned("ranking_page_size", 1, 100, pageSize) ||
        !top.readUnsigned("session_seconds", 60, 10ull * 365 * 24 * 3600, sessionSeconds)) {
        return std::nullopt;
    }
    config.lifeSeconds = static_cast<uint32_t>(lifeSeconds);
    config.rankingPageSize = static_cast<uint32_t>(pageSize);
    config.sessionSeconds = static_cast<int64_t>(sessionSeconds);

    // The isMember test keeps a section optional: root is not const, so indexing an absent key
    // would insert a null, which checkKeys refuses.
    if (root.isMember("app_version")) {
        uint64_t deviceType = config.deviceType;
        ObjectReader version(root["app_version"], "app_version.", error);
        if (!version.checkKeys({"latest", "minimum", "download_url", "device_type"}) ||
            !version.readText("latest", config.latestVersion) ||
            !version.readText("minimum", config.minimumVersion) ||
            !version.readText("download_url", config.downloadUrl) ||
            !version.readUnsigned("device_type", 0, u32, deviceType)) {
            return std::nullopt;
        }
        config.deviceType = static_cast<uint32_t>(deviceType);
    }
    if (root.isMember("chartboost")) {
        uint64_t switches = config.chartboostSwitches;
        ObjectReader chartboost(root["chartboost"], "chartboost.", error);
        if (!chartboost.checkKeys({"switches", "frozen_switches"}) ||
            !chartboost.readUnsigned("switches", 0, u32, switches) ||
            !chartboost.readNumber("frozen_switches", config.chartboostFrozenSwitches)) {
            return std::nullopt;
        }
        config.chartboostSwitches = static_cast<uint32_t>(switches);
    }
    if (root.isMember("http")) {
        uint64_t workerThreads = config.workerThreads;
        ObjectReader http(root["http"], "http.", error);
        if (!http.checkKeys(
                {"max_connections", "request_seconds", "idle_seconds", "write_seconds", "worker_threads"}) ||
            !http.readUnsigned("max_connections", 1, 1000000, config.maxConnections) ||
            !http.readSeconds("request_seconds", 0.1, 3600, config.requestSeconds) ||
            !http.readSeconds("idle_seconds", 0.1, 3600, config.idleSeconds) ||
            !http.readSeconds("write_seconds", 0.1, 3600, config.writeSeconds) ||
            !http.readUnsigned("worker_threads", 0, 1024, workerThreads)) {
            return std::nullopt;
        }
        config.workerThreads = static_cast<uint32_t>(workerThreads);
    }
    // Once present, this section must be complete: even an empty one is refused, since the URL
    // then matches neither scheme.
    if (root.isMember("facebook")) {
        ObjectReader facebook(root["facebook"], "facebook.", error);
        if (!facebook.checkKeys({"verify_url", "app_id", "app_secret", "timeout_seconds"}) ||
            !facebook.readText("verify_url", config.facebookVerifyUrl) ||
            !facebook.readText("app_id", config.facebookAppId) ||
            !facebook.readText("app_secret", config.facebookAppSecret) ||
            !facebook.readSeconds("timeout_seconds", 0.1, 60, config.facebookTimeoutSeconds)) {
            return std::nullopt;
        }
        bool http = config.facebookVerifyUrl.rfind("http://", 0) == 0;
        bool https = config.facebookVerifyUrl.rfind("https://", 0) == 0;
        if (!http && !https) {
            error = "facebook.verify_url must be an http:// or https:// address";
            return std::nullopt;
        }
        if (config.facebookAppId.empty() || config.facebookAppSecret.empty()) {
            error = "facebook.app_id and facebook.app_secret are needed to verify tokens";
            return std::nullopt;
        }
    }
    return config;
}

// An empty file is refused as invalid JSON, while {} gives all defaults.
std::optional<ServerConfig> ServerConfig::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<ServerConfig> config = parse(text.str(), error);
    if (!config) error = path + ": " + error;
    return config;
}

}  // namespace gameserver
