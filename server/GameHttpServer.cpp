/*
 * Serves HTTP with one libevent thread that owns the connections and a pool of workers that run
 * the requests. Bytes go from readRequests through the parser to dispatch, which queues a job; a
 * worker puts its result in done_ and wakes the event thread, where onWake hands it to answer.
 * Once the answer is written, the connection is closed or reads its next request. Workers refer to
 * connections only by id, and queueMutex_ guards both jobs_ and done_. start must succeed before
 * anything is served, and stop undoes it.
 */
#include "GameHttpServer.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/listener.h>
#include <event2/thread.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cmath>

#include "GameService.h"
#include "HttpRequestParser.h"
#include "Reply.h"

namespace gameserver {

namespace {

const char* const kJson = "application/json; charset=utf-8";
const char* const kMetricsType = "text/plain; version=0.0.4; charset=utf-8";
using Clock = std::chrono::steady_clock;

// A path as it may appear in the log: printable, short, on one line.
std::string loggablePath(const std::string& path) {
    std::string out;
    for (char c : path.substr(0, 200)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (path.size() > 200) out += "...";
    return out;
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 417:
            return "Expectation Failed";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Error";
    }
}

std::string messageForStatus(int status) {
    switch (status) {
        case 404:
            return "unknown path";
        case 405:
            return "method not allowed";
        case 413:
            return "request too large";
        case 500:
            return "internal error";
        case 503:
            return "server busy";
        default:
            return "bad request";
    }
}

// Content-Length must be the exact byte count of the body, because on a kept connection it alone
// tells the client where this answer ends.
std::string head(int status, const std::string& contentType, size_t length, bool keepAlive) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
           "\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: " + (keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
}

// Splits seconds into whole seconds and microseconds: 2.5 becomes 2 and 500000.
timeval toTimeval(double seconds) {
    timeval tv;
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>((seconds - std::floor(seconds)) * 1e6);
    return tv;
}

}  // namespace

// One client and its place in the cycle Reading, Waiting (a request is being handled), Writing,
// then Reading again. It owns the bufferevent and the timer, which close() frees before the object
// goes.
struct GameHttpServer::Connection {
    enum class Phase { Reading, Waiting, Writing };

    GameHttpServer* server = nullptr;
    // Counted up and not reused, so a late result cannot reach another client that happens to have
    // the same descriptor.
    uint64_t id = 0;
    bufferevent* bev = nullptr;
    event* timer = nullptr;
    HttpRequestParser parser{GameHttpServer::kMaxBodyBytes};
    Phase phase = Phase::Reading;
    bool sentContinue = false;
    bool closeAfterWrite = false;
    Clock::time_point requestStart;
};

GameHttpServer::GameHttpServer(GameService& service, std::ostream* log, HttpLimits limits)
    : service_(service), log_(log), limits_(limits), metrics_([] {
          std::vector<std::string> paths = GameService::paths();
          paths.push_back("/health");
          paths.push_back("/metrics");
          return paths;
      }()) {
    // Zero worker threads in the limits means choosing a number here.
    if (limits_.workerThreads == 0) limits_.workerThreads = defaultWorkerThreads();
}

unsigned GameHttpServer::defaultWorkerThreads() {
    // The cores this process may run on, not those of the machine: a process given a share of a
    // machine (a container's cpuset, taskset) then sizes itself for that share.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    unsigned cores = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    // The fallback covers a failed affinity call and may itself give 0; the minimum below then
    // applies. Two cores give 4 workers, sixteen give 16.
    if (cores == 0) cores = std::thread::hardware_concurrency();
    // Requests mostly wait for the database, so even a small machine runs a few side by side.
    return std::max(4u, cores);
}

GameHttpServer::~GameHttpServer() {
    stop();
}

// Returns the port actually bound, or -1 with nothing left running. Port 0 lets the system choose
// one, which is why the port is read back from the socket. Only the first address the host
// resolves to is used.
int GameHttpServer::start(const std::string& host, int port) {
    if (loop_.joinable() || base_ != nullptr) return -1;
    // Workers wake the loop from their own threads.
    static const int threadsReady = evthread_use_pthreads();
    // A client that goes away while its answer is written must not end the process: libevent
    // writes with plain write(), which raises SIGPIPE on a closed connection.
    std::signal(SIGPIPE, SIG_IGN);
    // libevent needs its threading support set up before the event base is created; without it,
    // event_active from another thread would not be properly locked.
    if (threadsReady != 0) return -1;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0) return -1;
    base_ = event_base_new();
    if (base_ != nullptr) {
        listener_ =
            evconnlistener_new_bind(base_, &GameHttpServer::onAccept, this,
                                    LEV_OPT_CLOSE_ON_FREE | LEV_OPT_REUSEABLE | LEV_OPT_CLOSE_ON_EXEC, 1024,
                                    addresses->ai_addr, static_cast<int>(addresses->ai_addrlen));
    }
    freeaddrinfo(addresses);
    if (listener_ == nullptr) {
        if (base_ != nullptr) event_base_free(base_);
        base_ = nullptr;
        return -1;
    }
    evconnlistener_set_error_cb(listener_, &GameHttpServer::onListenerError);
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    getsockname(evconnlistener_get_fd(listener_), reinterpret_cast<sockaddr*>(&bound), &boundLength);
    int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                                : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

    // These two events are not added to the loop, only activated by other threads: wake_ when a
    // result is ready, stopEvent_ to end the loop.
    wake_ = event_new(base_, -1, EV_PERSIST, &GameHttpServer::onWake, this);
    stopEvent_ = event_new(base_, -1, 0, &GameHttpServer::onStop, this);
    // Reset before any thread starts, since a server that was stopped may be started again.
    finished_ = false;
    stopping_ = false;
    workersStop_ = false;
    for (unsigned i = 0; i < limits_.workerThreads; ++i) workers_.emplace_back([this] { work(); });
    loop_ = std::thread([this] {
        event_base_loop(base_, EVLOOP_NO_EXIT_ON_EMPTY);
        finished_ = true;
    });
    return boundPort;
}

// Ends the event thread first, then the workers, and frees the libevent objects last. A second
// call finds base_ null and returns, so the destructor may follow an explicit stop.
void GameHttpServer::stop() {
    if (base_ == nullptr) return;
    stopping_ = true;
    if (loop_.joinable()) {
        event_active(stopEvent_, EV_READ, 0);
        loop_.join();
    }
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        workersStop_ = true;
        // Jobs not yet begun are dropped; a worker in the middle of one finishes it before its
        // join returns.
        jobs_.clear();
    }
    queueReady_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    // Usually onStop has done this already. When a listener error ended the loop, the connections
    // and the listener are still there, and with the loop joined this thread may free them.
    closeAll();
    if (listener_ != nullptr) evconnlistener_free(listener_);
    listener_ = nullptr;
    // Has to wait until the workers are joined, because a worker's last step for each job is to
    // activate wake_.
    event_free(wake_);
    event_free(stopEvent_);
    event_base_free(base_);
    base_ = nullptr;
    done_.clear();
}

void GameHttpServer::onStop(int, short, void* self) {
    auto* server = static_cast<GameHttpServer*>(self);
    // Idle and half-sent connections are simply closed: nothing they asked for is lost, and
    // waiting for them would let a slow client hold up the stop.
    server->closeAll();
    evconnlistener_free(server->listener_);
    server->listener_ = nullptr;
    event_base_loopbreak(server->base_);
}

void GameHttpServer::onListenerError(evconnlistener*, void* self) {
    auto* server = static_cast<GameHttpServer*>(self);
    int error = EVUTIL_SOCKET_ERROR();
    // Out of descriptors or buffers: the listener stays, and accepting resumes once some are free.
    if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) return;
    // Any other error ends the event loop, but the workers and libevent objects remain until
    // stop() is called.
    event_base_loopbreak(server->base_);
}

void GameHttpServer::onAccept(evconnlistener*, int fd, sockaddr*, int, void* self) {
    static_cast<GameHttpServer*>(self)->accept(fd);
}

void GameHttpServer::accept(int fd) {
    if (connections_.size() >= limits_.maxConnections) {
        // Refused at once rather than queued: the client can try again or go elsewhere.
        Reply reply = Reply::failure(ReplyStatus::InternalError, 503, messageForStatus(503));
        std::string text = reply.text();
        std::string message = head(503, kJson, text.size(), false) + text;
        // One attempt that does not block: the event thread must not wait for a client it is
        // turning away.
        ssize_t sent = send(fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        (void)sent;
        ::close(fd);
        metrics_.connectionRefused();
        return;
    }
    int on = 1;
    // Answers are small and go out whole; waiting for more to send (Nagle) only delays them.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // libevent keeps the raw pointer for its callbacks. Moving the unique_ptr into the map below
    // leaves the object's address unchanged, so that pointer stays valid.
    auto connection = std::make_unique<Connection>();
    connection->server = this;
    connection->id = nextConnection_++;
    connection->bev = bufferevent_socket_new(base_, fd, BEV_OPT_CLOSE_ON_FREE);
    if (connection->bev == nullptr) {
        ::close(fd);
        return;
    }
    connection->timer = evtimer_new(base_, &GameHttpServer::onTimer, connection.get());
    bufferevent_setcb(connection->bev, &GameHttpServer::onRead, &GameHttpServer::onWrite,
                      &GameHttpServer::onEvent, connection.get());
    // A new bufferevent has writing enabled but not reading.
    bufferevent_enable(connection->bev, EV_READ);
    arm(*connection, limits_.idleSeconds);
    metrics_.connectionOpened();
    connections_.emplace(connection->id, std::move(connection));
}

// Adding a pending timer again replaces its time, so a single timer serves in turn as the idle,
// request and write deadline.
void GameHttpServer::arm(Connection& connection, double seconds) {
    timeval tv = toTimeval(seconds);
    evtimer_add(connection.timer, &tv);
}

// The reference is dangling once this returns, so callers must not touch the connection
// afterwards. Freeing the bufferevent also closes the socket.
void GameHttpServer::close(Connection& connection) {
    bufferevent_free(connection.bev);
    event_free(connection.timer);
    metrics_.connectionClosed();
    connections_.erase(connection.id);  // destroys the connection
}

void GameHttpServer::closeAll() {
    while (!connections_.empty()) close(*connections_.begin()->second);
}

void GameHttpServer::onTimer(int, short, void* data) {
    auto* connection = static_cast<Connection*>(data);
    GameHttpServer& server = *connection->server;
    // Only a request cut off halfway or an answer not taken in time counts as a missed deadline;
    // an idle connection running out is ordinary.
    if (connection->parser.started() || connection->phase == Connection::Phase::Writing) {
        server.metrics_.deadlineMissed();
    }
    server.close(*connection);
}

void GameHttpServer::onEvent(bufferevent*, short what, void* data) {
    auto* connection = static_cast<Connection*>(data);
    if (what & (BEV_EVENT_EOF | BEV_EVENT_ERROR)) connection->server->close(*connection);
}

void GameHttpServer::onRead(bufferevent*, void* data) {
    auto* connection = static_cast<Connection*>(data);
    connection->server->readRequests(*connection);
}

// Feeds buffered input to the parser until the request is complete, has failed or needs more
// bytes. It runs when data arrives and again after each answer.
void GameHttpServer::readRequests(Connection& connection) {
    if (connection.phase != Connection::Phase::Reading) return;
    evbuffer* input = bufferevent_get_input(connection.bev);
    HttpRequestParser& parser = connection.parser;
    while (evbuffer_get_length(input) > 0 && (parser.state() == HttpRequestParser::State::Head ||
                                              parser.state() == HttpRequestParser::State::Body)) {
        if (!parser.started()) {
            // The whole request, head and body, must arrive within one deadline from its first byte.
            connection.requestStart = Clock::now();
            arm(connection, limits_.requestSeconds);
        }
        evbuffer_iovec chunk;
        // Takes the first contiguous chunk without copying it. Only the bytes the parser used are
        // drained, so the start of a following request stays in the buffer.
        if (evbuffer_peek(input, -1, nullptr, &chunk, 1) < 1) break;
        size_t used = parser.feed(std::string_view(static_cast<const char*>(chunk.iov_base), chunk.iov_len));
        evbuffer_drain(input, used);
        // A parser that takes nothing would otherwise keep this loop spinning on the same bytes.
        if (used == 0) break;
    }
    switch (parser.state()) {
        case HttpRequestParser::State::Head:
            return;
        case HttpRequestParser::State::Body:
            // The client is holding its body back until it is told to go on. The flag limits this
            // to once per request, however many reads the body takes; the text is 25 bytes long.
            if (parser.expectsContinue() && !connection.sentContinue) {
                connection.sentContinue = true;
                bufferevent_write(connection.bev, "HTTP/1.1 100 Continue\r\n\r\n", 25);
            }
            return;
        case HttpRequestParser::State::Failed:
            answerFailure(connection, parser.errorStatus(), messageForStatus(parser.errorStatus()));
            connection.closeAfterWrite = true;
            return;
        case HttpRequestParser::State::Complete:
            dispatch(connection);
            return;
    }
}

void GameHttpServer::dispatch(Connection& connection) {
    // Nothing more is read from this client until it has its answer.
    connection.phase = Connection::Phase::Waiting;
    bufferevent_disable(connection.bev, EV_READ);
    // The request deadline covers only the arrival of the request; no timer runs while a worker
    // handles it.
    evtimer_del(connection.timer);
    const HttpRequestParser& request = connection.parser;
    if (request.method() == "POST") {
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            jobs_.push_back({connection.id, request.path(), request.body()});
        }
        queueReady_.notify_one();
        return;
    }
    if (request.method() == "GET" && request.path() == "/health") {
        // Asking the database may take a while, so a worker does it, never the event thread.
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            // The last value marks a health check. The path alone would not do, since a POST to
            // /health goes to the service like any other POST.
            jobs_.push_back({connection.id, request.path(), "", true});
        }
        queueReady_.notify_one();
    } else if (request.method() == "GET" && request.path() == "/metrics") {
        answer(connection, 200, kMetricsType, metrics_.text(), "");
    } else {
        int status = service_.knowsPath(request.path()) ? 405 : 404;
        answerFailure(connection, status, messageForStatus(status));
    }
}

void GameHttpServer::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(queueMutex_);
            // The condition is tested under the lock, so neither a notification sent before the
            // wait nor a spurious wake-up causes trouble.
            queueReady_.wait(lock, [this] { return workersStop_ || !jobs_.empty(); });
            if (workersStop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The status starts as 500, which is what remains if runJob catches an exception.
        Done done{job.connection, 500, "", ""};
        if (job.health) {
            // Ready only while the store answers: a load balancer then sends nothing here.
            bool ready = service_.storeAnswers();
            done.status = ready ? 200 : 503;
            done.body = ready ? "{\"status\":\"ok\"}" : "{\"status\":\"unavailable\"}";
            done.note = ready ? "" : "the store does not answer";
        } else {
            runJob(job, done);
        }
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            done_.push_back(std::move(done));
        }
        // The result must be in done_ before this call, or the event thread could wake and find
        // nothing.
        event_active(wake_, EV_READ, 0);
    }
}

void GameHttpServer::runJob(const Job& job, Done& done) {
    try {
        Reply reply = service_.handle(job.path, job.body);
        done.status = reply.httpStatus;
        done.body = reply.text();
        done.note = reply.logNote;
    } catch (const std::exception& error) {
        done.body = Reply::failure(ReplyStatus::InternalError, 500, "internal error").text();
        // The exception's text goes to the log only; the client gets the general message.
        done.note = error.what();
    }
}

void GameHttpServer::onWake(int, short, void* self) {
    auto* server = static_cast<GameHttpServer*>(self);
    std::vector<Done> finished;
    {
        std::lock_guard<std::mutex> lock(server->queueMutex_);
        // Takes the whole list at once, because several activations may merge into one call.
        // Swapping keeps the lock short, so workers can add results while these are being written.
        finished.swap(server->done_);
    }
    for (Done& done : finished) {
        // The client may have gone (or been cut off) while its request ran.
        auto it = server->connections_.find(done.connection);
        if (it == server->connections_.end()) continue;
        server->answer(*it->second, done.status, kJson, done.body, done.note);
    }
}

void GameHttpServer::answerFailure(Connection& connection, int status, const std::string& message) {
    answer(connection, status, kJson, Reply::failure(ReplyStatus::BadRequest, status, message).text(), "");
}

// Runs on the event thread alone, for results of workers and for direct answers alike. It records
// the request, starts the write and returns; onWrite continues once the output has drained.
void GameHttpServer::answer(Connection& connection, int status, const std::string& contentType,
                            const std::string& body, const std::string& note) {
    const HttpRequestParser& request = connection.parser;
    // After a failed parse nobody knows where the next request would begin, so such a connection
    // closes, as does each one answered once stopping has begun.
    bool keepAlive =
        request.state() == HttpRequestParser::State::Complete && request.keepAlive() && !stopping_;
    connection.closeAfterWrite = !keepAlive;
    std::string message = head(status, contentType, body.size(), keepAlive);
    message += body;
    double seconds = std::chrono::duration<double>(Clock::now() - connection.requestStart).count();
    metrics_.request(request.path(), status, seconds);
    logLine(connection, status, note, seconds);

    // Set before the write, because onWrite goes by this phase to tell a finished answer from a
    // drained "100 Continue".
    connection.phase = Connection::Phase::Writing;
    bufferevent_disable(connection.bev, EV_READ);
    bufferevent_write(connection.bev, message.data(), message.size());
    arm(connection, limits_.writeSeconds);
}

void GameHttpServer::onWrite(bufferevent*, void* data) {
    auto* connection = static_cast<Connection*>(data);
    // Called once the output is drained; a "100 Continue" going out while reading changes nothing.
    if (connection->phase == Connection::Phase::Writing) connection->server->answered(*connection);
}

void GameHttpServer::answered(Connection& connection) {
    if (connection.closeAfterWrite) {
        close(connection);
        return;
    }
    // The parser must be reset before reading resumes: readRequests feeds it only in its Head and
    // Body states, and it is still in Complete here.
    connection.parser.reset();
    connection.sentContinue = false;
    connection.phase = Connection::Phase::Reading;
    arm(connection, limits_.idleSeconds);
    bufferevent_enable(connection.bev, EV_READ);
    // A request sent right behind the last one may already be waiting.
    readRequests(connection);
}

void GameHttpServer::logLine(const Connection& connection, int status, const std::string& note,
                             double seconds) {
    // Without a log stream nothing is written. A typical line reads "GET /health 503 (the store
    // does not answer) 12.3 ms"; a dash stands in for a method or path the parser did not get.
    if (log_ == nullptr) return;
    const HttpRequestParser& request = connection.parser;
    std::string method = request.method().empty() ? "-" : request.method();
    std::string path = request.path().empty() ? "-" : request.path();
    *log_ << loggablePath(method) << ' ' << loggablePath(path) << ' ' << status;
    if (!note.empty()) *log_ << " (" << loggablePath(note) << ')';
    char time[32];
    std::snprintf(time, sizeof time, " %.1f ms", seconds * 1000);
    *log_ << time << '\n';
}

}  // namespace gameserver
