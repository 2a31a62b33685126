/*
 * Runs one blocking libcurl transfer and routes libcurl's C callbacks back into the caller's
 * std::function objects. perform() first makes sure the process-wide set-up has succeeded, then
 * creates a handle, sets its options and gives libcurl a pointer to a stack-held pair of function
 * pointers, which the callbacks cast back. The mutex covers set-up and handle creation but not the
 * transfer itself, so transfers on different threads can overlap.
 */
#include "supports/SHHttpTransfer.h"

#include <curl/curl.h>

#include <memory>

namespace SHSupports {

std::mutex SHHttpTransfer::m_mutexSync;

namespace {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// Points at perform()'s own arguments, which outlive the blocking call, so nothing is copied.
struct Callbacks {
    const SHHttpTransfer::WriteFunction* write;
    const SHHttpTransfer::ProgressFunction* progress;
};

std::size_t writeCallback(char* bytes, std::size_t size, std::size_t count, void* data) {
    auto* callbacks = static_cast<Callbacks*>(data);
    std::size_t length = size * count;
    // libcurl treats a count other than the one it delivered as a write error, so returning 0 for
    // a refused block ends the transfer.
    return (*callbacks->write)(bytes, length) ? length : 0;
}

int progressCallback(void* data, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* callbacks = static_cast<Callbacks*>(data);
    bool goOn = (*callbacks->progress)(static_cast<double>(dlTotal), static_cast<double>(dlNow),
                                       static_cast<double>(ulTotal), static_cast<double>(ulNow));
    return goOn ? 0 : 1;
}

}  // namespace

namespace {
bool globalReady = false;
}  // namespace

bool SHHttpTransfer::globalInit() {
    std::lock_guard<std::mutex> lock(m_mutexSync);
    // A failed set-up leaves the flag false, so the next call tries again.
    if (!globalReady) globalReady = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    return globalReady;
}

int SHHttpTransfer::perform(const Options& options, const WriteFunction& write,
                            const ProgressFunction& progress) {
    if (!globalInit()) return CURLE_FAILED_INIT;
    EasyHandle handle;
    {
        // globalInit() has already released this non-recursive mutex; calling it inside this block
        // would deadlock.
        std::lock_guard<std::mutex> lock(m_mutexSync);
        handle.reset(curl_easy_init());
    }
    if (!handle) return CURLE_FAILED_INIT;

    Callbacks callbacks{&write, &progress};
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(options.timeout));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeout));
    // Keeps libcurl from using signals for timeouts, which are process-wide and unsuited to worker
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Addresses come from the server and from friends' profiles: never let one read local files
    // or speak another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &callbacks);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeCallback);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &callbacks);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progressCallback);
    if (!options.postData.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.postData.size()));
        // libcurl keeps this pointer without copying, so options must live until the transfer
        // returns. The explicit size lets a body contain NUL bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, options.postData.c_str());
    }
    return curl_easy_perform(curl);
}

}  // namespace SHSupports
