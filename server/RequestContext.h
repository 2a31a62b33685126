#pragma once

#include <cstdint>

#include "RequestFields.h"
#include "ServerConfig.h"
#include "StorageTransaction.h"

namespace gameserver {

// What an endpoint handler works with: the request's fields, its transaction, the settings, the
// time of the request and the player whose session was checked (0 for the login).
struct RequestContext {
    RequestFields& fields;
    StorageTransaction& store;
    const ServerConfig& config;
    int64_t now = 0;
    uint32_t uid = 0;
};

}  // namespace gameserver
