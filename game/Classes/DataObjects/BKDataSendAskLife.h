// A life exchange with friends: the friend-id list text (Facebook ids when asking, game user ids
// as a JSON array when giving or accepting).
#pragma once

#include <string>

#include "BKDataSend.h"

class BKDataSendAskLife : public BKDataSend {
public:
    std::string fuids;
};
