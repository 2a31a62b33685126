// The answer to accepting lives: how many lives the player receives.
#pragma once

#include <cstdint>

#include "BKDataRcv.h"

class BKDataRcvLifeConfirms : public BKDataRcv {
public:
    uint32_t success = 0;
};
