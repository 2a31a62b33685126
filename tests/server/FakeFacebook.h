/*
 * Runs an HTTP server on its own thread and answers token checks from a map, so that a verifier
 * can be tested without the real provider. The constructor returns only once the server is
 * running, and url() then gives the address to ask. A check of "slow-token" blocks in its handler
 * until openGate() is called; waitForHeld() tells a test when enough of them are blocked. The
 * counter and the flag behind this gate share one mutex and one condition variable.
 */
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A small stand-in for the provider's debug-token endpoint on a loopback port. It knows a few
// tokens: each belongs to an account of an application, or is no longer valid.
class FakeFacebook {
public:
    static constexpr const char* kAppId = "4242";
    static constexpr const char* kAppSecret = "fake-secret-9f8e";

    struct Token {
        std::string appId;
        std::string userId;
        // Defaults to true, so a token written as {app, user} is a valid one.
        bool valid = true;
    };

    FakeFacebook() {
        server_.Get("/debug_token", [this](const httplib::Request& request, httplib::Response& response) {
            // The caller proves itself with the application's id and secret joined by a bar, here
            // "4242|fake-secret-9f8e".
            if (request.get_param_value("access_token") != std::string(kAppId) + "|" + kAppSecret) {
                response.status = 400;
                response.set_content(R"({"error":{"message":"Invalid OAuth access token","code":190}})",
                                     "application/json");
                return;
            }
            std::string input = request.get_param_value("input_token");
            if (input == "slow-token") {
                // Holds the answer until the test lets it go.
                std::unique_lock<std::mutex> lock(gateMutex_);
                // Counts the checks that have arrived and never goes down. The wait below releases
                // the mutex, so further checks can arrive and be counted meanwhile.
                ++waiting_;
                gateChanged_.notify_all();
                gateChanged_.wait(lock, [this] { return gateOpen_; });
                // Once released, the check goes on as one of "alice-token", so that token must be
                // in the map for it to succeed. The gate never closes again: later slow checks
                // pass straight through.
                input = "alice-token";
            }
            if (input == "provider-trouble") {
                response.status = 500;
                response.set_content(R"({"error":{"message":"unavailable"}})", "application/json");
                return;
            }
            // Handlers read the map on the server's threads without a lock, so it must not change
            // while checks may arrive.
            auto it = tokens.find(input);
            if (it == tokens.end()) {
                response.status = 400;
                response.set_content(R"({"error":{"message":"Invalid OAuth access token","code":190}})",
                                     "application/json");
                return;
            }
            // A token that is no longer valid is still answered with 200 and differs only in
            // is_valid, so the caller has to read the body. The ids are pasted in without escaping
            // and must not contain quotes or backslashes.
            response.set_content(
                std::string(R"({"data":{"app_id":")") + it->second.appId + R"(","type":"USER","is_valid":)" +
                    (it->second.valid ? "true" : "false") + R"(,"user_id":")" + it->second.userId + R"("}})",
                "application/json");
        });
        // Binding comes before the thread starts, so the free port the system picked is known to
        // url() as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FakeFacebook() {
        // The gate opens first, because a handler still waiting there would keep the server from
        // finishing and the join from returning. The join is needed because destroying a joinable
        // thread ends the process.
        openGate();
        server_.stop();
        thread_.join();
    }

    // Waits until `count` "slow-token" checks are held; false after `seconds`.
    bool waitForHeld(int count, double seconds) {
        std::unique_lock<std::mutex> lock(gateMutex_);
        return gateChanged_.wait_for(lock, std::chrono::duration<double>(seconds),
                                     [this, count] { return waiting_ >= count; });
    }
    void openGate() {
        std::lock_guard<std::mutex> lock(gateMutex_);
        gateOpen_ = true;
        gateChanged_.notify_all();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/debug_token"; }

    // Set before the server under test starts asking.
    std::map<std::string, Token> tokens;

private:
    std::mutex gateMutex_;
    std::condition_variable gateChanged_;
    int waiting_ = 0;
    bool gateOpen_ = false;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};
