// The friends who asked this player for a life, or who gave one not yet accepted.
#pragma once

#include <vector>

#include "BKDataLifeMessage.h"
#include "BKDataRcv.h"

class BKDataRcvLifeAsk : public BKDataRcv {
public:
    std::vector<BKDataLifeMessage> friends;
};
