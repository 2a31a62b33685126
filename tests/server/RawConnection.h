#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

// A plain TCP connection to a loopback port, for what no HTTP client library would send.
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string& text) {
        return fd_ >= 0 &&
               ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // Everything that arrives until the server closes the connection or `seconds` pass quietly.
    std::string readUntilClosed(double seconds) {
        std::string received;
        while (readMore(received, seconds)) {
        }
        return received;
    }
    // What has arrived once the text `until` is in it (or `seconds` passed quietly).
    std::string readUntil(const std::string& until, double seconds) {
        std::string received;
        while (received.find(until) == std::string::npos && readMore(received, seconds)) {
        }
        return received;
    }
    bool closedByPeer() const { return closedByPeer_; }

    // A form POST as the game sends it.
    static std::string post(const std::string& path, const std::string& body,
                            const std::string& extraHeaders = "") {
        return "POST " + path +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
               extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

private:
    // Appends what arrives within `seconds`; false when nothing did or the server closed.
    bool readMore(std::string& received, double seconds) {
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
        char buffer[4096];
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closedByPeer_ = true;
            return false;
        }
        received.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
    bool closedByPeer_ = false;
};
