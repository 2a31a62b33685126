#include "BKDataGame.h"

#include "BKDefaults.h"
#include "CJsonSerializer.h"
#include "FJsonSerializer.h"

namespace {

const char* const kFileName = "game.json";

// A list read empty (missing, not an array, or []) keeps one default entry.
void fillDefault(std::vector<uint32_t>& list) {
    if (list.empty()) list.push_back(1);
}

}  // namespace

BKDataGame::BKDataGame()
    : uid(BKDefaults::uid),
      motoID(BKDefaults::motoID),
      characterID(BKDefaults::avatarID),
      lives(BKDefaults::initLives),
      nick(BKDefaults::nick),
      roles{1},
      motos{1} {}

BKDataGame* BKDataGame::shareGame() {
    static BKDataGame shared = load();
    return &shared;
}

BKDataGame BKDataGame::load() {
    BKDataGame record;
    FJsonSerializer::deserialize(&record, kFileName);
    return record;
}

bool BKDataGame::flush() const {
    return FJsonSerializer::serialize(this, kFileName);
}

void BKDataGame::serialize(Json::Value& root) const {
    root["uid"] = Json::UInt(uid);
    root["nick"] = nick;
    root["lives"] = Json::UInt(lives);
    root["motoID"] = Json::UInt(motoID);
    root["characterID"] = Json::UInt(characterID);
    root["roles"] = CJsonSerializer::serialize(roles);
    root["motos"] = CJsonSerializer::serialize(motos);
}

void BKDataGame::deserialize(const Json::Value& root) {
    // A key that is missing or of the wrong type takes its default; a saved record without
    // "lives" counts as full, not as a new player.
    uid = CJsonSerializer::readUInt(root, "uid", BKDefaults::uid);
    nick = CJsonSerializer::readString(root, "nick", BKDefaults::nick);
    lives = CJsonSerializer::readUInt(root, "lives", BKDefaults::fullLives);
    motoID = CJsonSerializer::readUInt(root, "motoID", BKDefaults::motoID);
    characterID = CJsonSerializer::readUInt(root, "characterID", BKDefaults::avatarID);
    CJsonSerializer::deserialize(roles, CJsonSerializer::member(root, "roles"));
    fillDefault(roles);
    CJsonSerializer::deserialize(motos, CJsonSerializer::member(root, "motos"));
    fillDefault(motos);
}
