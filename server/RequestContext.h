#pragma once

#include <cstdint>

#include "RequestFields.h"
#include "ServerConfig.h"
#include "StorageTransaction.h"

namespace gameserver {

// What an endpoint handler works with: the request's fields, its transaction, the settings, the
// time of the request (milliseconds since the epoch), the player whose session was checked (0 for
// the login) and, for a Facebook binding, whether the provider confirmed the account.
struct RequestContext {
    RequestFields& fields;
    StorageTransaction& store;
    const ServerConfig& config;
    int64_t now = 0;
    uint32_t uid = 0;
    bool facebookVerified = false;
};

}  // namespace gameserver
