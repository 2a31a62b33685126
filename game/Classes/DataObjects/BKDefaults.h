// Built-in constants of the player data and the lives rules.
#pragma once

#include <cstdint>

namespace BKDefaults {

// Lives at which the time-based refill stops.
constexpr uint32_t fullLives = 10;
// Lives of a brand-new player record.
constexpr uint32_t initLives = 15;
// Lives granted for a WeChat share.
constexpr uint32_t weixinPlusLives = 1;
// Default life period: seconds of wall-clock time per regained life.
constexpr uint32_t secondsPerLife = 600;
// Interval of the friend life-message polling.
constexpr uint32_t secondsPolling = 300;
// Delay of the come-back reminder scheduled at every launch (seven days).
constexpr uint32_t secondsOpenApp = 604800;
// User id of a record that never logged in.
constexpr uint32_t uid = 0;
constexpr uint32_t motoID = 1;
// Character of a new player record.
constexpr uint32_t avatarID = 1;
constexpr uint32_t switches = 1;
constexpr float frozenSwitches = 1.0f;
constexpr const char* nick = "Player";
// Localisation keys of the character names and descriptions, by character id - 1.
constexpr const char* nameRole[3] = {"Marksel", "Bomb Marksel", "ghost Marksel"};
constexpr const char* descriptionRole[3] = {"/", "Specializes in bomb", "Can penetrate glass"};

}  // namespace BKDefaults
