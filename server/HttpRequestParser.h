#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gameserver {

// Reads one HTTP/1.x request at a time from bytes as they arrive, strictly: a head of at most
// kMaxHeadBytes, a body only by one Content-Length of at most the given size. Anything a proxy
// in front could read differently (two lengths, a length with chunking, a malformed length,
// folded or nameless header lines) is refused, so no request can hide inside another.
class HttpRequestParser {
public:
    static constexpr size_t kMaxHeadBytes = 16 * 1024;

    enum class State {
        Head,      // waiting for the rest of the request line and headers
        Body,      // the head is complete; waiting for the body
        Complete,  // a whole request is there
        Failed,    // refused; errorStatus() says how to answer, then the connection closes
    };

    explicit HttpRequestParser(size_t maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

    // Takes bytes; returns how many it used (the rest belongs to the next request, or is not needed
    // before the state changes). Call again with the rest once the request was answered and reset().
    size_t feed(std::string_view data);
    // Forgets the request, ready for the next one on the same connection.
    void reset();

    State state() const { return state_; }
    // True once the head is read and the client waits for "100 Continue" before sending the body.
    bool expectsContinue() const { return expectContinue_; }
    int errorStatus() const { return errorStatus_; }
    const std::string& error() const { return error_; }

    const std::string& method() const { return method_; }
    // The path of the request target, without a query.
    const std::string& path() const { return path_; }
    const std::string& body() const { return body_; }
    // Whether the connection stays open after the answer (HTTP/1.1 unless "close", HTTP/1.0 only
    // with "keep-alive").
    bool keepAlive() const { return keepAlive_; }
    // True when any byte of a request has arrived.
    bool started() const { return state_ != State::Head || !head_.empty(); }

private:
    bool parseHead();
    bool parseRequestLine(std::string_view line);
    bool parseHeader(std::string_view line);
    bool fail(int status, const char* why);

    size_t maxBodyBytes_;
    State state_ = State::Head;
    std::string head_;
    std::string method_;
    std::string path_;
    std::string body_;
    size_t contentLength_ = 0;
    bool sawLength_ = false;
    bool sawTransferEncoding_ = false;
    bool http10_ = false;
    bool keepAlive_ = true;
    bool connectionClose_ = false;
    bool connectionKeepAlive_ = false;
    bool expectContinue_ = false;
    int errorStatus_ = 0;
    std::string error_;
};

}  // namespace gameserver
