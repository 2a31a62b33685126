// The parameters every request to the game server carries: who the player is on the server, the
// session of the last login, the application version and the device language.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

class BKDataSend : public engine::Ref {
public:
    // Fills the common parameters from the player record, the last login and the device;
    // subclasses add their own fields. Always true.
    virtual bool fillData();

    // The player's server user id; 0 before the first successful login.
    uint32_t userid = 0;
    // The session of the last login; empty before one succeeded.
    std::string sessionid;
    std::string version;
    std::string lang;
};
