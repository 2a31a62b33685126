// One row of a level's friend ranking.
#pragma once

#include <cstdint>

#include "BKDataGame.h"

struct BKDataRankWithin100 {
    uint32_t uid = 0;
    uint32_t rank = 0;
    uint32_t score = 0;
    uint64_t facebookUid = 0;
    BKDataGame game;
};
