/*
 * Turns stored user records into the JSON blocks of the answers, each form built on the smaller
 * one. A field added to the user block therefore also appears in the entries and lists of friends.
 */
#include "ProtocolJson.h"

namespace gameserver {

Json::Value ProtocolJson::userBlock(const UserRecord& user) {
    Json::Value block(Json::objectValue);
    block["UID"] = static_cast<Json::UInt>(user.uid);
    block["NICKNAME"] = user.nickname;
    block["AID"] = static_cast<Json::UInt>(user.characterId);
    return block;
}

Json::Value ProtocolJson::friendEntry(const UserRecord& user) {
    Json::Value entry = userBlock(user);
    entry["FACEBOOK_UID"] = static_cast<Json::UInt64>(user.facebookUid);
    return entry;
}

Json::Value ProtocolJson::friendList(const std::vector<UserRecord>& users) {
    Json::Value list(Json::arrayValue);
    for (const UserRecord& user : users) list.append(friendEntry(user));
    return list;
}

}  // namespace gameserver
