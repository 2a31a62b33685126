// The persisted player record: user id, nickname, lives, selected character. It is the single
// source of the lives count and the selected character, saved to the encrypted "game.json".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IJsonSerializable.h"

class BKDataGame : public IJsonSerializable {
public:
    // The process-wide record: a new record overlaid with the saved "game.json" on first use.
    static BKDataGame* shareGame();
    // A new record overlaid with the saved "game.json", without touching the shared one.
    static BKDataGame load();

    // Writes this record to "game.json"; false when it could not be written.
    bool flush() const;

    void serialize(Json::Value& root) const override;
    void deserialize(const Json::Value& root) override;

    // Server user id; 0 until the first successful login.
    uint32_t uid;
    uint32_t motoID;
    // The character played with, 1..3.
    uint32_t characterID;
    uint32_t lives;
    std::string nick;
    // Kept in the file with their defaults; no behaviour reads them.
    std::vector<uint32_t> roles;
    std::vector<uint32_t> motos;

    // A brand-new record.
    BKDataGame();
};
