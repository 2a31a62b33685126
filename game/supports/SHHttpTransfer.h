// One blocking HTTP transfer with libcurl's easy interface, run on a request's worker thread.
// The caller's write and progress functions decide whether it goes on. TLS certificate and host
// checks stay at libcurl's defaults (on); only http and https are spoken, redirects included.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace SHSupports {

class SHHttpTransfer {
public:
    struct Options {
        std::string url;
        // Sent as a POST body when not empty; an empty body goes out as a GET.
        std::string postData;
        unsigned timeout = 0;         // seconds; 0 = no limit
        unsigned connectTimeout = 0;  // seconds; 0 = libcurl's default
    };
    // Returns false to abort the transfer.
    using WriteFunction = std::function<bool(const char* bytes, std::size_t length)>;
    // Download total and now, upload total and now; returns false to abort.
    using ProgressFunction = std::function<bool(double, double, double, double)>;

    // libcurl's result code (0 = the transfer completed, whatever the HTTP status).
    static int perform(const Options& options, const WriteFunction& write, const ProgressFunction& progress);
    // libcurl's global set-up, once per process. Requests call it on the main thread before their
    // first worker starts, so no worker ever runs it while the process is shutting down.
    static bool globalInit();

private:
    // Serialises libcurl's global set-up and handle creation across workers.
    static std::mutex m_mutexSync;
};

}  // namespace SHSupports
