// A real HTTP server on a loopback ephemeral port for the request tests, running in its own
// thread. "Gated" answers wait until the test opens their gate, so a test decides exactly when
// a transfer may go on; stopping opens every gate.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "LoopbackPorts.h"

class LoopbackServer {
public:
    static constexpr std::size_t BIG_SIZE = 1000;

    LoopbackServer() {
        server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_content("hello", "text/plain");
        });
        // Answers with the method it saw and the body it got.
        server_.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) { echo(req, res); });
        server_.Post("/echo",
                     [this](const httplib::Request& req, httplib::Response& res) { echo(req, res); });
        server_.Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // Half of the body, then waits for the gate before the other half.
        server_.Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_content_provider(BIG_SIZE, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= BIG_SIZE / 2) waitForGate();
                                         std::string half(BIG_SIZE / 2, offset == 0 ? 'a' : 'b');
                                         return sink.write(half.data(), half.size());
                                     });
        });
        // Promises more than it sends, then drops the connection.
        server_.Get("/broken", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_content_provider(100000, "application/octet-stream",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;
                                         std::string part(1000, 'p');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        // A body of as many bytes as the path says ("/sized/1048576"), in pieces.
        server_.Get(R"(/sized/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            std::size_t size = std::stoul(req.matches[1]);
            res.set_content_provider(size, "application/octet-stream",
                                     [size](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         std::string piece(std::min<std::size_t>(64 * 1024, size - offset),
                                                           'x');
                                         return sink.write(piece.data(), piece.size());
                                     });
        });
        // Says nothing until the gate opens.
        server_.Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            waitForGate();
            res.set_content("late", "text/plain");
        });

        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }

    ~LoopbackServer() {
        openGate();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    int hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_[path];
    }

    void openGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = true;
        gate_.notify_all();
    }

    // An address where nothing listens: a port that was just free.
    static std::string refusedUrl() { return LoopbackPorts::refusedBase() + "/hello"; }

private:
    void count(const httplib::Request& req) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++hits_[req.path];
    }

    void echo(const httplib::Request& req, httplib::Response& res) {
        count(req);
        res.set_content(req.method + ":" + req.body, "text/plain");
    }

    void waitForGate() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Bounded, so a test that forgets the gate still ends.
        gate_.wait_for(lock, std::chrono::seconds(20), [this] { return gateOpen_; });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    std::map<std::string, int> hits_;
};
