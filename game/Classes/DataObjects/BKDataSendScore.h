// The player's best score of one level; `lv` as in BKDataSendRanking.
#pragma once

#include <cstdint>

#include "BKDataSend.h"

class BKDataSendScore : public BKDataSend {
public:
    uint32_t lv = 0;
    float score = 0;
};
