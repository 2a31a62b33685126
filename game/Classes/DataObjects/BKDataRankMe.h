// The player's own place in a level's ranking.
#pragma once

#include <cstdint>

struct BKDataRankMe {
    uint32_t rank = 0;
    uint32_t score = 0;
};
