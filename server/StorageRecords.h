#pragma once

#include <cstdint>
#include <string>

namespace gameserver {

// A player as the storage keeps it. facebookUid 0 means "not bound to Facebook".
struct UserRecord {
    uint32_t uid = 0;
    std::string nickname;
    uint32_t characterId = 1;
    uint64_t facebookUid = 0;
    std::string deviceId;
    std::string country;
};

// The session of a player: only a digest of the token is kept, so a copied database opens no session.
struct SessionRecord {
    std::string tokenDigest;
    int64_t expiresAt = 0;
};

// One best score of one level, with the moment it was reached (earlier wins a tie).
struct ScoreEntry {
    UserRecord user;
    uint32_t score = 0;
    int64_t achievedAt = 0;
};

}  // namespace gameserver
