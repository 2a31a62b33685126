#pragma once

#include "Reply.h"
#include "RequestContext.h"

namespace gameserver {

// Per-level best scores and the friends' ranking of a level.
class RankingEndpoints {
public:
    static Reply levelRanking(RequestContext& request);
    static Reply uploadScore(RequestContext& request);

    // Level numbers are stage * 1000 + level, both counted from 1 (1001 is the first level).
    static bool isLevelNumber(uint64_t lv);
};

}  // namespace gameserver
