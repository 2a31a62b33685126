// A request for one page of a list.
#pragma once

#include <cstdint>

#include "BKDataSend.h"

class BKDataSendPaging : public BKDataSend {
public:
    uint32_t page = 0;
};
