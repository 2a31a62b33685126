#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Reply.h"
#include "RequestContext.h"
#include "ServerConfig.h"
#include "Storage.h"

namespace gameserver {

// The game's protocol without the HTTP around it: a path and a form body in, a reply out. Every
// path but the login needs the session the login handed out; each request runs in one transaction
// that is committed only when the reply is a success.
class GameService {
public:
    using Clock = std::function<int64_t()>;

    // clock gives seconds since the epoch; the wall clock when not given.
    GameService(Storage& storage, ServerConfig config, Clock clock = {});

    Reply handle(const std::string& path, std::string_view body);
    bool knowsPath(const std::string& path) const;

private:
    struct Endpoint {
        const char* path;
        bool needsSession;
        Reply (*handler)(RequestContext&);
    };
    static const Endpoint kEndpoints[];

    const Endpoint* find(const std::string& path) const;
    // The player of a valid, unexpired session; 0 when there is none.
    uint32_t sessionPlayer(RequestFields& fields, StorageTransaction& store, int64_t now) const;

    Storage& storage_;
    ServerConfig config_;
    Clock clock_;
};

}  // namespace gameserver
