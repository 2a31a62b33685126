// The score that holds a given place (200, 300, 500) in a level's ranking.
#pragma once

#include <cstdint>

struct BKDataRankBeyond100 {
    uint32_t uid = 0;
    uint32_t score = 0;
};
