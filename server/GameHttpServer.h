#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ServerMetrics.h"

struct event_base;
struct event;
struct evconnlistener;
struct bufferevent;
struct sockaddr;

namespace gameserver {

class GameService;

// How long a client may take and how many may be connected at once.
struct HttpLimits {
    size_t maxConnections = 4096;  // beyond this a connection is answered 503 and closed at once
    double requestSeconds = 10;    // from a request's first byte to its last (head and body)
    double idleSeconds = 5;        // a kept-alive connection without a request is closed after this
    double writeSeconds = 10;      // for the client to take the whole answer
    unsigned workerThreads = 0;    // threads running requests; 0: GameHttpServer::defaultWorkerThreads()
};

// The HTTP front end: one event-driven thread holds every connection (idle and slow clients cost
// a few kilobytes each, never a thread) and hands whole requests to a pool of workers that run the
// service. POST bodies go to the service; GET /health and GET /metrics serve the operator;
// everything else gets a JSON status-0 answer. One log line per request names method, path,
// status and time, never a body or a token.
class GameHttpServer {
public:
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;
    // One per core the calling thread may run on, at least 4.
    static unsigned defaultWorkerThreads();

    // log may be null (no request log).
    GameHttpServer(GameService& service, std::ostream* log, HttpLimits limits = {});
    ~GameHttpServer();
    GameHttpServer(const GameHttpServer&) = delete;
    GameHttpServer& operator=(const GameHttpServer&) = delete;

    // Binds host:port (port 0 picks a free one) and serves on threads of its own. Returns the
    // port, or -1 when the address cannot be bound.
    int start(const std::string& host, int port);
    // Closes every connection, waits for the requests being run and stops; safe to call more than
    // once.
    void stop();
    // True once serving ended without stop() being asked.
    bool failed() const { return finished_ && !stopping_; }

private:
    struct Connection;
    struct Job {
        uint64_t connection;
        std::string path;
        std::string body;
        bool health = false;  // GET /health: asks whether the store answers
    };
    struct Done {
        uint64_t connection;
        int status;
        std::string body;
        std::string note;
    };

    static void onAccept(evconnlistener* listener, int fd, sockaddr* address, int length, void* self);
    static void onListenerError(evconnlistener* listener, void* self);
    static void onRead(bufferevent* bev, void* connection);
    static void onWrite(bufferevent* bev, void* connection);
    static void onEvent(bufferevent* bev, short what, void* connection);
    static void onTimer(int fd, short what, void* connection);
    static void onWake(int fd, short what, void* self);
    static void onStop(int fd, short what, void* self);

    void accept(int fd);
    void readRequests(Connection& connection);
    void dispatch(Connection& connection);
    void answer(Connection& connection, int status, const std::string& contentType, const std::string& body,
                const std::string& note);
    void answerFailure(Connection& connection, int status, const std::string& message);
    void answered(Connection& connection);
    void arm(Connection& connection, double seconds);
    void close(Connection& connection);
    void closeAll();
    void work();
    void runJob(const Job& job, Done& done);
    void logLine(const Connection& connection, int status, const std::string& note, double seconds);

    GameService& service_;
    std::ostream* log_;
    HttpLimits limits_;

    // The serving thread's own: the loop, the listener and the connections.
    event_base* base_ = nullptr;
    evconnlistener* listener_ = nullptr;
    event* wake_ = nullptr;
    event* stopEvent_ = nullptr;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
    uint64_t nextConnection_ = 1;
    ServerMetrics metrics_;
    std::thread loop_;

    // Shared between the serving thread and the workers, under queueMutex_.
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    bool workersStop_ = false;
    std::vector<std::thread> workers_;

    std::atomic<bool> finished_{false};
    std::atomic<bool> stopping_{false};
};

}  // namespace gameserver
