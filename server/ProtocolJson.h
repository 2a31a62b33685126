#pragma once

#include <json/value.h>

#include <vector>

#include "StorageRecords.h"

namespace gameserver {

// The blocks the game reads out of the answers.
class ProtocolJson {
public:
    // {"UID", "NICKNAME", "AID"}
    static Json::Value userBlock(const UserRecord& user);
    // A user block plus "FACEBOOK_UID", as in the life lists.
    static Json::Value friendEntry(const UserRecord& user);
    static Json::Value friendList(const std::vector<UserRecord>& users);
};

}  // namespace gameserver
