#include "GameHttpServer.h"

#include <httplib.h>

#include <chrono>

#include "GameService.h"
#include "Reply.h"

namespace gameserver {

namespace {

const char* const kJson = "application/json; charset=utf-8";

// httplib calls the logger on the thread that ran the handler, right after the answer went out;
// this carries the handler's note for the log line without sending it to the client.
thread_local std::string tLogNote;

// A path as it may appear in the log: printable, short, on one line.
std::string loggablePath(const std::string& path) {
    std::string out;
    for (char c : path.substr(0, 200)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (path.size() > 200) out += "...";
    return out;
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
        default:
            return "bad request";
    }
}

}  // namespace

GameHttpServer::GameHttpServer(GameService& service, std::ostream* log)
    : service_(service), log_(log), server_(std::make_unique<httplib::Server>()) {
    installRoutes();
}

GameHttpServer::~GameHttpServer() {
    stop();
}

void GameHttpServer::installRoutes() {
    httplib::Server& server = *server_;
    server.set_payload_max_length(kMaxBodyBytes);
    // Short, because stopping waits for idle keep-alive connections to time out.
    server.set_keep_alive_timeout(1);

    // The body is read through a content reader: httplib's own form parsing refuses form bodies
    // above 8 KiB, and the game's bodies can be 100 KiB.
    server.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
        if (request.is_multipart_form_data()) {
            respond(response, Reply::failure(ReplyStatus::BadRequest, 400, "malformed form body"));
            return;
        }
        std::string body;
        bool tooLarge = false;
        bool complete = reader([&body, &tooLarge](const char* data, size_t size) {
            tooLarge = body.size() + size > kMaxBodyBytes;
            if (!tooLarge) body.append(data, size);
            return !tooLarge;
        });
        if (!complete) {
            int status = tooLarge || response.status == 413 ? 413 : 400;
            respond(response, Reply::failure(ReplyStatus::BadRequest, status, messageForStatus(status)));
            return;
        }
        respond(response, service_.handle(request.path, body));
    });
    auto refuseMethod = [this](const httplib::Request& request, httplib::Response& response) {
        int status = service_.knowsPath(request.path) ? 405 : 404;
        respond(response, Reply::failure(ReplyStatus::BadRequest, status, messageForStatus(status)));
    };
    server.Get(R"(/.*)", refuseMethod);
    server.Put(R"(/.*)", refuseMethod);
    server.Delete(R"(/.*)", refuseMethod);
    server.Patch(R"(/.*)", refuseMethod);

    // Whatever httplib refuses by itself (too large, malformed, unknown method) still gets the
    // game's answer format.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        Reply reply =
            Reply::failure(ReplyStatus::BadRequest, response.status, messageForStatus(response.status));
        response.set_content(reply.text(), kJson);
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            respond(response, Reply::failure(ReplyStatus::InternalError, 500, "internal error"));
        });
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logLine(request.method, request.path, response.status, tLogNote);
        tLogNote.clear();
    });
}

void GameHttpServer::respond(httplib::Response& response, const Reply& reply) {
    response.status = reply.httpStatus;
    response.set_content(reply.text(), kJson);
    tLogNote = reply.logNote;
}

void GameHttpServer::logLine(const std::string& method, const std::string& path, int status,
                             const std::string& note) {
    if (log_ == nullptr) return;
    std::lock_guard<std::mutex> lock(logMutex_);
    *log_ << loggablePath(method) << ' ' << loggablePath(path) << ' ' << status;
    if (!note.empty()) *log_ << " (" << loggablePath(note) << ')';
    *log_ << std::endl;
}

int GameHttpServer::start(const std::string& host, int port) {
    if (thread_.joinable()) return -1;
    int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    if (bound < 0) return -1;
    finished_ = false;
    stopping_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        finished_ = true;
    });
    return bound;
}

void GameHttpServer::stop() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    // httplib ignores stop() until its accept loop runs, and must not be stopped twice; so wait
    // for the loop to start (it does so right after start()) and then stop it once.
    while (!finished_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!finished_) server_->stop();
    thread_.join();
}

}  // namespace gameserver
