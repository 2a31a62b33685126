// One page of a level's ranking among friends, rows by score, highest first.
#pragma once

#include <vector>

#include "BKDataRankBeyond100.h"
#include "BKDataRankMe.h"
#include "BKDataRankWithin100.h"
#include "BKDataRcv.h"

class BKDataRcvLevelRanking : public BKDataRcv {
public:
    bool hasMore = false;
    BKDataRankMe me;
    BKDataRankBeyond100 rank200;
    BKDataRankBeyond100 rank300;
    BKDataRankBeyond100 rank500;
    std::vector<BKDataRankWithin100> ranks;
};
