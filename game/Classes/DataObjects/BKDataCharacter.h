// One playable character as the shop and the rankings show it.
#pragma once

#include <cstdint>
#include <string>

struct BKDataCharacter {
    uint32_t characterID = 0;
    std::string shopImage;
    std::string rankingImage;
    std::string displayName;
    std::string description;
};
