// A friend who asked for or gave a life: the friend's user block and Facebook id.
#pragma once

#include <cstdint>

#include "BKDataGame.h"

class BKDataLifeMessage : public BKDataGame {
public:
    uint64_t facebookUid = 0;
};
