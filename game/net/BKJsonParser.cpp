/*
 * Turns the text of server replies into the record structs. The parsers that take text first call
 * parseResult, which reads the JSON and fills the status and message, and they stop if it returns
 * null. Otherwise they fill the record field by field through the small readers, which put a
 * fallback in place of a missing or unconvertible value, so one bad field doesn't cost the rest of
 * the reply.
 */
#include "net/BKJsonParser.h"

#include "CJsonSerializer.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

namespace {

// The member of an object, or null for anything else (jsoncpp throws on a key of an array).
const Json::Value& member(const Json::Value& value, const char* key) {
    return CJsonSerializer::member(value, key);
}

// Strings, negative numbers and numbers beyond 32 bits give the fallback; a fraction is cut, so
// 3.9 reads as 3, and true reads as 1.
uint32_t readUInt(const Json::Value& value, const char* key, uint32_t fallback = 0) {
    const Json::Value& v = member(value, key);
    if (v.isNull() || !v.isConvertibleTo(Json::uintValue)) return fallback;
    return v.asUInt();
}

uint64_t readUInt64(const Json::Value& value, const char* key) {
    const Json::Value& v = member(value, key);
    if (v.isUInt64()) return v.asUInt64();
    if (v.isDouble()) {
        double d = v.asDouble();
        // The constant rounds to 2 to the 64th as a double, so the strict comparison keeps out
        // values whose cast would be undefined. 2.5 becomes 2, while -5 fails the test and ends as
        // 0.
        if (d >= 0 && d < 18446744073709551615.0) return static_cast<uint64_t>(d);
    }
    if (v.isBool()) return v.asBool() ? 1 : 0;
    return 0;
}

std::string readString(const Json::Value& value, const char* key) {
    const Json::Value& v = member(value, key);
    // Numbers and booleans do convert, so a nickname sent as 123 is read as "123"; arrays and
    // objects give an empty string.
    if (v.isNull() || !v.isConvertibleTo(Json::stringValue)) return "";
    return v.asString();
}

bool readBool(const Json::Value& value, const char* key) {
    const Json::Value& v = member(value, key);
    if (v.isNull() || !v.isConvertibleTo(Json::booleanValue)) return false;
    return v.asBool();
}

float readFloat(const Json::Value& value, const char* key, float fallback) {
    const Json::Value& v = member(value, key);
    if (v.isNull() || !v.isConvertibleTo(Json::realValue)) return fallback;
    return v.asFloat();
}

template <class Row, class Read>
void readArray(const Json::Value& root, const char* key, std::vector<Row>& rows, Read read) {
    const Json::Value& array = member(root, key);
    if (!array.isArray()) return;
    for (const Json::Value& item : array) {
        Row row;
        read(item, row);
        rows.push_back(std::move(row));
    }
}

}  // namespace

Json::Value BKJsonParser::parseResult(const std::string& text, BKDataRcv& record) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        // jsoncpp throws past its nesting limit; such a body is as unreadable as any other.
        parsed = false;
    }
    // The null root tells the callers to leave their own fields alone; msg also keeps its old
    // value.
    if (!parsed) {
        record.status = 0;
        return Json::Value();
    }
    // A readable reply without RESULT gets status 0 too, but its root isn't null, so the callers
    // still fill their fields. They don't look at the status.
    const Json::Value& result = member(root, "RESULT");
    record.status = readUInt(result, "STATUS");
    record.msg = readString(result, "MSG");
    return root;
}

void BKJsonParser::parseGame(const Json::Value& value, BKDataGame& game) {
    game.uid = readUInt(value, "UID");
    game.nick = readString(value, "NICKNAME");
    game.characterID = readUInt(value, "AID");
}

void BKJsonParser::parseLifeMessage(const Json::Value& value, BKDataLifeMessage& message) {
    parseGame(value, message);
    message.facebookUid = readUInt64(value, "FACEBOOK_UID");
}

void BKJsonParser::parseRankWithin100(const Json::Value& value, BKDataRankWithin100& row) {
    // The nested object has its own UID, read apart from the row's; without that object the game
    // data becomes zeros and an empty nick.
    parseGame(member(value, "USER_GAMEINFO"), row.game);
    row.uid = readUInt(value, "UID");
    row.rank = readUInt(value, "RANK");
    row.score = readUInt(value, "COINSGEMS");
    row.facebookUid = readUInt64(value, "FACEBOOK_UID");
}

void BKJsonParser::parseRankBeyond100(const Json::Value& value, BKDataRankBeyond100& row) {
    row.uid = readUInt(value, "UID");
    row.score = readUInt(value, "COINSGEMS");
}

void BKJsonParser::parseRankMe(const Json::Value& value, BKDataRankMe& me) {
    me.rank = readUInt(value, "RANK");
    me.score = readUInt(value, "COINSGEMS");
}

void BKJsonParser::parseAppVersion(const Json::Value& value, BKDataAppVersion& version) {
    version.forceUp = readBool(value, "FUP");
    version.needUp = readBool(value, "NEED_UP");
    version.version = readString(value, "VERSION");
    version.downloadUrl = readString(value, "DL_URL");
    version.deviceType = readUInt(value, "DEVICE_TYPE");
}

void BKJsonParser::parseCharboost(const Json::Value& value, BKDataChartboost& chartboost) {
    // The fallback is 1 here and for the time below, so a login reply without this section yields
    // 1 and 1.0 instead of zeros.
    chartboost.switches = readUInt(value, "STAND_ALONE_NUM", 1);
    chartboost.frozenSwitches = readFloat(value, "STAND_ALONE_TIME", 1.0f);
}

void BKJsonParser::parseLogin(const std::string& text, BKDataRcvLogin& record) {
    Json::Value root = parseResult(text, record);
    if (root.isNull()) return;
    record.sessionId = readString(root, "SESSION_ID");
    // The default stands in only for a missing or unusable value; a 0 from the server is kept.
    record.secondsPerLife = readUInt(root, "SYS_LIFETIME_CONF", BKDefaults::secondsPerLife);
    parseGame(member(root, "USER_GAMEINFO"), record.userGameInfo);
    parseCharboost(member(root, "SYS_CHARTBOOST_CONF"), record.chartboost);
    parseAppVersion(member(root, "SYS_APP_VERSION_INFO"), record.version);
}

void BKJsonParser::parseRanking(const std::string& text, BKDataRcvLevelRanking& record) {
    Json::Value root = parseResult(text, record);
    if (root.isNull()) return;
    parseRankMe(member(root, "ME"), record.me);
    parseRankBeyond100(member(root, "RANK200"), record.rank200);
    parseRankBeyond100(member(root, "RANK300"), record.rank300);
    parseRankBeyond100(member(root, "RANK500"), record.rank500);
    record.hasMore = readBool(root, "HAS_MORE");
    readArray(root, "RANK100", record.ranks, parseRankWithin100);
    // Puts the highest score first, and stable sorting keeps the order of arrival among equals: A
    // 50, B 80, C 50 become B, A, C. The rank fields keep the server's numbers.
    std::stable_sort(
        record.ranks.begin(), record.ranks.end(),
        [](const BKDataRankWithin100& a, const BKDataRankWithin100& b) { return a.score > b.score; });
}

void BKJsonParser::parseLifeAsk(const std::string& text, BKDataRcvLifeAsk& record) {
    Json::Value root = parseResult(text, record);
    if (root.isNull()) return;
    readArray(root, "FRIENDS", record.friends, parseLifeMessage);
}

void BKJsonParser::parseLifeConfirms(const std::string& text, BKDataRcvLifeConfirms& record) {
    Json::Value root = parseResult(text, record);
    if (root.isNull()) return;
    record.success = readUInt(root, "SUCCESS");
}

void BKJsonParser::parseBindFacebook(const std::string& text, BKDataRcvBindFacebook& record) {
    Json::Value root = parseResult(text, record);
    if (root.isNull()) return;
    readArray(root, "NEW_FRIENDS", record.newFriends, parseGame);
}
