#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace gameserver {

class GameService;
struct Reply;

// The HTTP front end: POST bodies go to the service, everything else gets a JSON status-0
// answer. Bodies are bounded; one log line per request names method, path and status, never a
// body or a token.
class GameHttpServer {
public:
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;

    // log may be null (no request log).
    GameHttpServer(GameService& service, std::ostream* log);
    ~GameHttpServer();
    GameHttpServer(const GameHttpServer&) = delete;
    GameHttpServer& operator=(const GameHttpServer&) = delete;

    // Binds host:port (port 0 picks a free one) and serves on a thread of its own. Returns the
    // port, or -1 when the address cannot be bound.
    int start(const std::string& host, int port);
    // Stops serving and waits for the serving thread; safe to call more than once.
    void stop();
    // True once the serving thread ended without stop() being asked.
    bool failed() const { return finished_ && !stopping_; }

private:
    void installRoutes();
    static void respond(httplib::Response& response, const Reply& reply);
    void logLine(const std::string& method, const std::string& path, int status, const std::string& note);

    GameService& service_;
    std::ostream* log_;
    std::mutex logMutex_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopping_{false};
};

}  // namespace gameserver
