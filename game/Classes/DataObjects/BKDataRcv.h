// The base of every server answer record: "RESULT"."STATUS" (1 = success; 0 when the transfer
// failed or the body could not be read) and "RESULT"."MSG".
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

class BKDataRcv : public engine::Ref {
public:
    uint32_t status = 0;
    std::string msg;
};
