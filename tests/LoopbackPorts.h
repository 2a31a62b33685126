// Loopback addresses for the tests of network code, on ports the system hands out.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace LoopbackPorts {

// A socket bound to a free loopback port, listening when asked (it then takes connections and,
// as nobody accepts them, never answers); -1 on failure. `port` gets the port.
inline int bindFree(bool listening, int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd, 8) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

inline std::string baseUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

// A base URL where nothing listens: a port that was just free.
inline std::string refusedBase() {
    int port = 0;
    const int fd = bindFree(false, &port);
    if (fd >= 0) ::close(fd);
    return baseUrl(port);
}

// A server that takes connections and never answers, for as long as it lives.
class SilentServer {
public:
    SilentServer() : fd_(bindFree(true, &port_)) {}
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool ok() const { return fd_ >= 0; }
    std::string base() const { return baseUrl(port_); }

private:
    int port_ = 0;
    int fd_;
};

}  // namespace LoopbackPorts
