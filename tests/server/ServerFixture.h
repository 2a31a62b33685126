/*
 * Runs the whole server inside the test process and talks to it over HTTP as the game does.
 * startServer() builds storage, service, HTTP server and client in that order, each resting on the
 * one before, and stopServer() takes them down in reverse. The request helpers build form bodies,
 * send them through post() and get back an Answer with the HTTP status and the parsed JSON. Tests
 * log in first, then pass the returned Player to the other helpers, which put its uid and session
 * into each body.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>

#include "GameHttpServer.h"
#include "GameService.h"
#include "LevelScoreLimits.h"
#include "SqliteStorage.h"
#include "TempDirectory.h"

// A real server on a loopback ephemeral port with a fresh database and a clock the test sets.
class ServerFixture : public ::testing::Test {
protected:
    struct Answer {
        // Stays 0 when no HTTP answer arrived, which no real status code equals.
        int http = 0;
        Json::Value json;
        // Reads the game's own status inside the JSON, not the HTTP one. With no JSON the lookups
        // give null and the result is 0, so a comparison with 1 fails instead of crashing.
        unsigned status() const { return json["RESULT"]["STATUS"].asUInt(); }
    };
    // common() sends only uid and session; deviceId is kept so that a test can name the same
    // device again.
    struct Player {
        uint32_t uid = 0;
        std::string session;
        std::string deviceId;
    };

    void SetUp() override { startServer(gameserver::ServerConfig()); }
    void TearDown() override { stopServer(); }

    // The game's own levels give the highest scores unless the test brings its own.
    static std::map<uint32_t, uint32_t> levelMaximums() {
        std::string error;
        auto limits = gameserver::LevelScoreLimits::load(VEXMOOR_SOURCE_DIR "/content/levels", error);
        // The failure is recorded but does not stop the test, so the line below must still return
        // a usable map.
        EXPECT_TRUE(limits) << error;
        return limits ? *limits : std::map<uint32_t, uint32_t>();
    }

    void startServer(gameserver::ServerConfig config, gameserver::FacebookVerifier* verifier = nullptr,
                     gameserver::HttpLimits limits = {}) {
        // An empty map means the test gave no limits. The config is taken by value, so filling it
        // in leaves the caller's copy unchanged.
        if (config.levelMaximums.empty()) config.levelMaximums = levelMaximums();
        storage_ = std::make_unique<gameserver::SqliteStorage>(dir_.file("game.db"));
        // The clock reads now_ at each call, so a test moves time by storing a new value while the
        // server runs. now_ is atomic because the server's threads may read it meanwhile.
        service_ = std::make_unique<gameserver::GameService>(
            *storage_, config, [this] { return now_.load(); }, verifier);
        http_ = std::make_unique<gameserver::GameHttpServer>(*service_, &log_, limits);
        // Port 0 lets the system pick a free port, so tests running side by side do not collide;
        // the client needs the number returned here.
        port_ = http_->start("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    }

    // Users go before what they use: the HTTP server stops before the service it calls is
    // destroyed, and the service goes before its storage. The null check lets TearDown run after a
    // test has already stopped the server.
    void stopServer() {
        client_.reset();
        if (http_) http_->stop();
        http_.reset();
        service_.reset();
        storage_.reset();
    }

    // Opens the same game.db again, and now_ and log_ carry on. The verifier and the HTTP limits
    // are not kept: they go back to their defaults.
    void restartServer(const gameserver::ServerConfig& config) {
        stopServer();
        startServer(config);
    }

    static Answer parse(const httplib::Result& result) {
        Answer answer;
        // False only when the exchange itself failed, such as a refused connection. An HTTP error
        // status still counts as an answer and is parsed below.
        if (!result) {
            ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
            return answer;
        }
        answer.http = result->status;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream text(result->body);
        if (!Json::parseFromStream(builder, text, &answer.json, &errors)) {
            ADD_FAILURE() << "answer is not JSON: " << result->body;
        }
        return answer;
    }

    // The body goes out as given and no helper here percent-encodes, so a value with "&" or a
    // space must be encoded by the caller.
    Answer post(const std::string& path, const std::string& body) {
        return parse(client_->Post(path.c_str(), body, "application/x-www-form-urlencoded"));
    }

    // The common part the game appends to every body.
    static std::string common(const Player& player, const std::string& version = "1.0") {
        return "lang=en&devicetype=2&userid=" + std::to_string(player.uid) + "&sessionid=" + player.session +
               "&version=" + version;
    }

    // A call of a session endpoint as the game makes it: its params, "&", the common part.
    Answer call(const Player& player, const std::string& path, const std::string& params = "") {
        return post(path, params.empty() ? common(player) : params + "&" + common(player));
    }

    Answer loginAnswer(const std::string& deviceId, const std::string& nickname = "Phone",
                       const std::string& version = "1.0") {
        // There is no session yet, so the common part comes from an empty Player: userid=0 and an
        // empty sessionid. The device id also serves as the mac.
        return post("/user/login/v1.0", "country=US&deviceid=" + deviceId + "&mac=" + deviceId +
                                            "&nickname=" + nickname + "&" + common(Player(), version));
    }

    Player login(const std::string& deviceId, const std::string& nickname = "Phone") {
        Answer answer = loginAnswer(deviceId, nickname);
        EXPECT_EQ(answer.status(), 1u);
        return {answer.json["USER_GAMEINFO"]["UID"].asUInt(), answer.json["SESSION_ID"].asString(), deviceId};
    }

    // Logs in and binds Facebook id facebookUid with the given friends' ids ("[2,3]").
    Player facebookPlayer(const std::string& deviceId, uint64_t facebookUid, const std::string& friends,
                          const std::string& name = "") {
        Player player = login(deviceId);
        Answer bound = bind(player, facebookUid, friends, name.empty() ? deviceId : name);
        EXPECT_EQ(bound.status(), 1u);
        return player;
    }

    Answer bind(const Player& player, uint64_t facebookUid, const std::string& friends,
                const std::string& name) {
        // The token follows from the id, so Facebook id 7 sends accesstoken=token7. The expiration
        // date is in seconds and is the same moment as the starting value of now_, which is in
        // milliseconds.
        return call(player, "/friend/bind/facebook/v1.0",
                    "facebookuid=" + std::to_string(facebookUid) + "&accesstoken=token" +
                        std::to_string(facebookUid) + "&expirationdate=1767225600.000000&fbuids=" + friends +
                        "&nickname=" + name);
    }

    // The score is text, so a test can send what no integer could hold, or no number at all.
    Answer uploadScore(const Player& player, unsigned lv, const std::string& score) {
        return call(player, "/ranking/upload/levelscore/v1.0",
                    "lv=" + std::to_string(lv) + "&score=" + score);
    }

    Answer ranking(const Player& player, unsigned lv, unsigned page) {
        return call(player, "/ranking/level/friend/v1.0",
                    "lv=" + std::to_string(lv) + "&page=" + std::to_string(page));
    }

    // Declared first and so destroyed last: the folder is removed only after the storage with its
    // file in it is gone.
    TempDirectory dir_;
    // Milliseconds since the epoch.
    std::atomic<int64_t> now_{1767225600000};
    std::ostringstream log_;
    std::unique_ptr<gameserver::SqliteStorage> storage_;
    std::unique_ptr<gameserver::GameService> service_;
    std::unique_ptr<gameserver::GameHttpServer> http_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = 0;
};
