#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FacebookVerifier.h"
#include "Reply.h"
#include "RequestContext.h"
#include "ServerConfig.h"
#include "Storage.h"

namespace gameserver {

// The game's protocol without the HTTP around it: a path and a form body in, a reply out. Every
// path but the login needs the session the login handed out; each request runs in one transaction
// that is committed only when the reply is a success, and the lists and rankings in one that only
// reads, so they run side by side. Thread-safe.
class GameService {
public:
    using Clock = std::function<int64_t()>;
    static constexpr int kMaxVerifications = 4;

    // clock gives milliseconds since the epoch; the wall clock when not given. verifier may be null:
    // Facebook bindings are then believed as claimed.
    GameService(Storage& storage, ServerConfig config, Clock clock = {},
                FacebookVerifier* verifier = nullptr);

    Reply handle(const std::string& path, std::string_view body);
    bool knowsPath(const std::string& path) const;
    // Whether the store answers now: a process whose database does not is not ready.
    bool storeAnswers();
    // Every path the service answers.
    static std::vector<std::string> paths();

private:
    struct Endpoint {
        const char* path;
        bool needsSession;
        bool readsOnly;
        Reply (*handler)(RequestContext&);
        bool provesFacebook;  // the Facebook account named is checked with the provider first
    };
    static const Endpoint kEndpoints[];
    // Runs of a request that raced another before it is answered with a storage failure.
    static constexpr int kMaxAttempts = 6;

    const Endpoint* find(const std::string& path) const;
    // One attempt at a request in a transaction of its own; throws StorageConflict when it raced.
    Reply run(const Endpoint& endpoint, const FormBody& form, bool verified);
    // The player of a valid, unexpired session; 0 when there is none.
    uint32_t sessionPlayer(RequestFields& fields, StorageTransaction& store, int64_t now) const;
    // Asks the provider about the request's Facebook account outside any transaction (the answer
    // may take seconds). A failure reply when the binding must not go on.
    std::optional<Reply> verifyFacebook(const FormBody& form, bool& verified);

    Storage& storage_;
    ServerConfig config_;
    Clock clock_;
    FacebookVerifier* verifier_;
    // Bindings waiting for the provider now; a slow provider must not hold every request thread.
    std::atomic<int> verifying_{0};
};

}  // namespace gameserver
