// A page of a level's ranking among friends. `lv` is the level number on the wire:
// (scene index + 1) * 1000 + (level index + 1).
#pragma once

#include <cstdint>

#include "BKDataSendPaging.h"

class BKDataSendRanking : public BKDataSendPaging {
public:
    uint32_t lv = 0;
};
