// A stand-in game server on a loopback ephemeral port: it writes down every request it receives
// (path and exact body) and answers with recorded JSON, per path, which a test may replace.
#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPorts.h"

// Runs an HTTP server on its own thread, so client code can be tested over a real socket. The
// constructor loads the recorded answers, registers one POST handler, binds a port and returns
// only once the server is running, so baseURL() is usable at once. The handler logs each request,
// then looks up an answer and a status by path. Tests change those maps and read the log from
// another thread, so all three are reached under one mutex while the server runs.
class GameServerFixture {
public:
    struct Received {
        std::string path;
        std::string body;
        std::string contentType;
        // Decoded parameters, where body keeps the raw text: "a%2Bb" there is "a+b" here. When a
        // key repeats, the last value wins.
        std::map<std::string, std::string> form;
    };
    using Answer = std::function<std::string(const Received&)>;

    GameServerFixture() {
        // No lock is needed yet, as the server thread starts further down.
        for (const auto& recorded : recordedAnswers()) answers_[recorded.first] = fixed(recorded.second);
        // The pattern matches any path, but only for POST; requests by other methods do not reach
        // this handler and are not logged.
        server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Received got;
            got.path = req.path;
            got.body = req.body;
            got.contentType = req.get_header_value("Content-Type");
            for (const auto& param : req.params) got.form[param.first] = param.second;
            Answer answer;
            int status = 200;
            {
                // The lock covers only the log and the lookups. The answer is copied out and
                // called after the lock is released, so it may itself call received() or answer()
                // without deadlocking on this non-recursive mutex.
                std::lock_guard<std::mutex> lock(mutex_);
                // Logged before the lookup, so a path without an answer still shows up in hits()
                // and paths().
                received_.push_back(got);
                auto found = answers_.find(req.path);
                if (found != answers_.end()) answer = found->second;
                auto failing = statuses_.find(req.path);
                if (failing != statuses_.end()) status = failing->second;
            }
            // An empty function means no answer is set for the path. This 404 also wins over a
            // status given through answerStatus().
            if (!answer) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            res.status = status;
            // The JSON body is sent with a failing status too.
            res.set_content(answer(got), "application/json");
        });
        // Binding happens before the thread starts, so the port is already known when listening
        // begins.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }

    ~GameServerFixture() {
        // Stopping makes the listen call return; without it the join would wait forever, and
        // destroying an unjoined thread ends the process.
        server_.stop();
        thread_.join();
    }

    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void answer(const std::string& path, Answer answer) {
        // Replaces any earlier answer for the path; requests that have already copied the old one
        // still finish with it.
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::move(answer);
    }
    void answer(const std::string& path, const std::string& json) { answer(path, fixed(json)); }
    // Answers the path with this HTTP status (200 again when `status` is 200).
    void answerStatus(const std::string& path, int status) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_[path] = status;
    }

    std::vector<Received> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Returns a copy, so callers can loop over it without the lock while more requests arrive.
        return received_;
    }
    // The paths received, in order.
    std::vector<std::string> paths() {
        std::vector<std::string> list;
        for (const Received& r : received()) list.push_back(r.path);
        return list;
    }
    int hits(const std::string& path) {
        int count = 0;
        for (const Received& r : received()) count += r.path == path;
        return count;
    }
    // The body of the last request to the path ("" when none came).
    std::string lastBody(const std::string& path) {
        // Each match overwrites the one before, leaving the latest. A request with an empty body
        // also gives "", so use hits() to tell the two apart.
        std::string body;
        for (const Received& r : received())
            if (r.path == path) body = r.body;
        return body;
    }

    // A base URL where nothing listens: a port that was just free.
    static std::string refusedURL() { return LoopbackPorts::refusedBase(); }

    // Must equal SESSION_ID in the login answer below, as kUid must equal its UID. The "+" and "/"
    // show whether a client escapes form values: an unescaped "+" would be decoded as a space.
    static constexpr const char* kSession = "s+1/x";
    static constexpr unsigned kUid = 7;

    // Answers as the game server gives them.
    static std::map<std::string, std::string> recordedAnswers() {
        return {
            {"/user/login/v1.0",
             R"({"RESULT":{"STATUS":1,"MSG":"ok"},"SESSION_ID":"s+1/x","SYS_LIFETIME_CONF":600,)"
             R"("USER_GAMEINFO":{"UID":7,"NICKNAME":"Ann","AID":2},)"
             R"("SYS_CHARTBOOST_CONF":{"STAND_ALONE_NUM":1,"STAND_ALONE_TIME":1.0},)"
             R"("SYS_APP_VERSION_INFO":{"FUP":false,"NEED_UP":true,"VERSION":"1.1","DL_URL":"http://dl/x","DEVICE_TYPE":2}})"},
            {"/user/iospush/create/v1.0", R"({"RESULT":{"STATUS":1,"MSG":""}})"},
            {"/friend/bind/facebook/v1.0",
             R"({"RESULT":{"STATUS":1,"MSG":""},"NEW_FRIENDS":[{"UID":8,"NICKNAME":"Bo","AID":1}]})"},
            {"/ranking/level/friend/v1.0",
             R"({"RESULT":{"STATUS":1,"MSG":""},"HAS_MORE":false,"ME":{"RANK":2,"COINSGEMS":300},)"
             R"("RANK200":{"UID":0,"COINSGEMS":0},"RANK300":{"UID":0,"COINSGEMS":0},"RANK500":{"UID":0,"COINSGEMS":0},)"
             R"("RANK100":[{"UID":9,"RANK":3,"COINSGEMS":50,"FACEBOOK_UID":1001,"USER_GAMEINFO":{"UID":9,"NICKNAME":"Cy","AID":1}},)"
             R"({"UID":8,"RANK":1,"COINSGEMS":900,"FACEBOOK_UID":1002,"USER_GAMEINFO":{"UID":8,"NICKNAME":"Bo","AID":3}},)"
             R"({"UID":7,"RANK":2,"COINSGEMS":300,"FACEBOOK_UID":1003,"USER_GAMEINFO":{"UID":7,"NICKNAME":"Ann","AID":2}}]})"},
            {"/ranking/upload/levelscore/v1.0", R"({"RESULT":{"STATUS":1,"MSG":""}})"},
            {"/friend/asklife/v1.0", R"({"RESULT":{"STATUS":1,"MSG":""}})"},
            {"/friend/givelife/v1.0", R"({"RESULT":{"STATUS":1,"MSG":""}})"},
            {"/friend/givelife/accept/v1.0", R"({"RESULT":{"STATUS":1,"MSG":""},"SUCCESS":2})"},
            {"/friend/asklife/received/v1.0", R"({"RESULT":{"STATUS":1,"MSG":""},"FRIENDS":[]})"},
            {"/friend/givelife/list/v1.0", R"({"RESULT":{"STATUS":1,"MSG":""},"FRIENDS":[]})"},
        };
    }

    static Answer fixed(const std::string& json) {
        // Captures the text by value, because the answer outlives the caller's string.
        return [json](const Received&) { return json; };
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<Received> received_;
    std::map<std::string, Answer> answers_;
    // Holds only paths given a status; any other path with an answer gets 200.
    std::map<std::string, int> statuses_;
};
