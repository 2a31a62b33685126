#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "StorageRecords.h"

namespace gameserver {

// A player's best score as a ranking query returns it, before the players are looked up.
struct ScoredPlayer {
    uint32_t uid;
    uint32_t score;
};

// Cuts a whole ranking (sorted, highest first) to what one answer shows: the places after
// `first` up to `first + count`, uid's own entry and the marked places. Only those entries are
// looked up as players, so the cost follows the page, not the size of the circle.
RankingPage cutRanking(const std::vector<ScoredPlayer>& sorted, uint32_t uid, uint64_t first, uint64_t count,
                       const std::vector<uint64_t>& marks,
                       const std::function<std::optional<UserRecord>(uint32_t)>& lookUp);

}  // namespace gameserver
