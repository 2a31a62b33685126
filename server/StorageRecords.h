#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

// A player as the storage keeps it. facebookUid 0 means "not bound to Facebook".
struct UserRecord {
    uint32_t uid = 0;
    std::string nickname;
    uint32_t characterId = 1;
    uint64_t facebookUid = 0;
    // The binding was proven with the provider; such a binding is never moved to another player.
    bool facebookVerified = false;
    std::string deviceId;
    std::string country;
};

// The session of a player: only a digest of the token is kept, so a copied database opens no session.
struct SessionRecord {
    std::string tokenDigest;
    int64_t expiresAt = 0;
};

// One best score in a ranking: equal scores share a rank (1, 2, 2, 4); place counts every entry
// (1, 2, 3, 4), the earlier score first on a tie.
struct RankedScore {
    UserRecord user;
    uint32_t score = 0;
    uint32_t rank = 0;
    uint64_t place = 0;
};

// The part of a level's ranking among a player and its friends that one answer shows.
struct RankingPage {
    std::vector<RankedScore> rows;          // the places asked for, in order
    std::optional<RankedScore> me;          // the player's own entry, if it has a score
    std::map<uint64_t, RankedScore> marks;  // the entries at the marked places that exist
    uint64_t total = 0;                     // entries in the whole ranking
};

}  // namespace gameserver
