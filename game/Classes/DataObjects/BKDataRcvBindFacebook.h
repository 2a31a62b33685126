// The answer to binding a Facebook account: the friends newly found in the game.
#pragma once

#include <vector>

#include "BKDataGame.h"
#include "BKDataRcv.h"

class BKDataRcvBindFacebook : public BKDataRcv {
public:
    std::vector<BKDataGame> newFriends;
};
