/*
 * Handles login, push token upload and Facebook binding, each as a static function that turns a
 * RequestContext into a Reply. Each handler first reads all its fields, then tests once whether
 * they were acceptable, and touches the store only after that. Login finds or creates the player
 * and opens the session; the other two act on the uid already present in the request. The handlers
 * keep no state of their own: what lasts goes through request.store, and time comes from
 * request.now.
 */
#include "AccountEndpoints.h"

#include <set>

#include "ProtocolJson.h"
#include "SessionToken.h"
#include "VersionNumber.h"

namespace gameserver {

namespace {

const size_t kMaxDeviceIdBytes = 256;
const size_t kMaxCountryBytes = 16;
const size_t kMaxPushTokenBytes = 1024;
const char* const kDefaultNickname = "Player";

// Reading a bad field does not stop a handler; the error stays in the fields object until the
// handler's single ok() test brings it here.
Reply badRequest(const RequestFields& fields) {
    return Reply::failure(ReplyStatus::BadRequest, 400, fields.error());
}

// Compares the client's version with two configured ones. With a latest of 1.4 and a minimum of
// 1.2, a 1.3 client gets NEED_UP but not FUP, and a 1.1 client gets both. An empty setting
// switches its flag off, and without a latest version the client's own is echoed back.
Json::Value versionBlock(const ServerConfig& config, const std::string& clientVersion) {
    VersionNumber client(clientVersion);
    Json::Value block(Json::objectValue);
    block["NEED_UP"] = !config.latestVersion.empty() && client < VersionNumber(config.latestVersion);
    block["FUP"] = !config.minimumVersion.empty() && client < VersionNumber(config.minimumVersion);
    block["VERSION"] = config.latestVersion.empty() ? clientVersion : config.latestVersion;
    block["DL_URL"] = config.downloadUrl;
    block["DEVICE_TYPE"] = static_cast<Json::UInt>(config.deviceType);
    return block;
}

}  // namespace

Reply AccountEndpoints::login(RequestContext& request) {
    RequestFields& fields = request.fields;
    std::string deviceId = fields.optionalToken("deviceid", kMaxDeviceIdBytes);
    std::string mac = fields.optionalToken("mac", kMaxDeviceIdBytes);
    std::string country = fields.optionalToken("country", kMaxCountryBytes);
    std::string nickname = fields.optionalText("nickname");
    std::string version = fields.optionalText("version");
    if (!fields.ok()) return badRequest(fields);
    // The game sends the same identity in both fields; an older client may only fill one.
    const std::string& identity = deviceId.empty() ? mac : deviceId;
    if (identity.empty()) return Reply::failure(ReplyStatus::BadRequest, 400, "missing field: deviceid");
    // Filled in before the store is touched, so a new player is not created with an empty name.
    if (nickname.empty()) nickname = kDefaultNickname;

    std::optional<UserRecord> user = request.store.userByDevice(identity);
    if (!user) {
        // The new record is read back by its id, so the reply is built from what the store holds.
        // If that read finds nothing, the test below answers 500.
        uint32_t uid = request.store.createUser(identity, nickname, country, request.now);
        user = request.store.userById(uid);
    } else {
        // Once bound, the Facebook name is what friends know the player by; the device name is not.
        if (user->facebookUid == 0) user->nickname = nickname;
        // For a bound player this writes the stored nickname back unchanged, while country and
        // login time are still updated.
        request.store.updateLogin(user->uid, user->nickname, country, request.now);
    }
    if (!user) return Reply::failure(ReplyStatus::InternalError, 500, "storage failure");

    std::string token = SessionToken::generate();
    if (token.empty()) return Reply::failure(ReplyStatus::InternalError, 500, "no random source");
    // The store gets only a digest, while the client gets the token itself, so the token cannot be
    // read back from the store. The expiry is in milliseconds: 3600 session seconds add 3,600,000
    // to now.
    request.store.setSession(
        user->uid, {SessionToken::digest(token), request.now + request.config.sessionSeconds * 1000});

    Reply reply = Reply::ok();
    reply.body["SESSION_ID"] = token;
    reply.body["SYS_LIFETIME_CONF"] = static_cast<Json::UInt>(request.config.lifeSeconds);
    reply.body["USER_GAMEINFO"] = ProtocolJson::userBlock(*user);
    Json::Value chartboost(Json::objectValue);
    chartboost["STAND_ALONE_NUM"] = static_cast<Json::UInt>(request.config.chartboostSwitches);
    chartboost["STAND_ALONE_TIME"] = request.config.chartboostFrozenSwitches;
    reply.body["SYS_CHARTBOOST_CONF"] = chartboost;
    reply.body["SYS_APP_VERSION_INFO"] = versionBlock(request.config, version);
    return reply;
}

Reply AccountEndpoints::uploadPushToken(RequestContext& request) {
    RequestFields& fields = request.fields;
    std::string token = fields.requiredToken("token", kMaxPushTokenBytes);
    std::string deviceId = fields.optionalToken("deviceid", kMaxDeviceIdBytes);
    if (!fields.ok()) return badRequest(fields);
    request.store.setPushToken(request.uid, token, deviceId, request.now);
    return Reply::ok();
}

Reply AccountEndpoints::bindFacebook(RequestContext& request) {
    RequestFields& fields = request.fields;
    uint64_t facebookUid = fields.requiredId("facebookuid");
    // The access token proves the account; it was checked with the provider before this transaction
    // when a verifier is configured, and is never stored.
    fields.requiredToken("accesstoken", kMaxAccessTokenBytes);
    double expirationDate = fields.optionalDecimal("expirationdate");
    std::vector<uint64_t> friendIds = fields.requiredIdList("fbuids");
    std::string nickname = fields.optionalText("nickname");
    if (!fields.ok()) return badRequest(fields);

    // A proven binding is never taken away, neither by a claim nor by another proof: the id stays
    // with the player who proved it first (moving it is an operator's decision).
    std::optional<UserRecord> holder = request.store.userByFacebookId(facebookUid);
    // If player 7 has proven this id, a request from player 9 ends here with 403. A holder without
    // proof does not block the request, nor does player 7 binding the same id again.
    if (holder && holder->uid != request.uid && holder->facebookVerified) {
        return Reply::failure(ReplyStatus::NotAllowed, 403, "facebook id bound to another player");
    }
    // Proof is kept: a player who proved this id earlier stays verified when binding it again
    // without a fresh check.
    bool verified =
        request.facebookVerified || (holder && holder->uid == request.uid && holder->facebookVerified);

    // Must be taken before the writes below; read afterwards, it would already contain the new
    // friends and the difference would be empty.
    std::set<uint32_t> before;
    for (const UserRecord& user : request.store.friendsOf(request.uid)) before.insert(user.uid);

    std::vector<uint64_t> others;
    for (uint64_t id : friendIds) {
        // The player's own id is dropped so that nobody becomes their own friend.
        if (id != facebookUid) others.push_back(id);
    }
    request.store.bindFacebook(request.uid, facebookUid, nickname, expirationDate, verified, request.now);
    request.store.setFacebookFriends(request.uid, others);

    // Only friends absent from the earlier set are reported: with {3, 5} before and {3, 5, 8} now,
    // the reply holds player 8 alone. With nobody new it is an empty array rather than null.
    Json::Value newFriends(Json::arrayValue);
    for (const UserRecord& user : request.store.friendsOf(request.uid)) {
        if (!before.count(user.uid)) newFriends.append(ProtocolJson::userBlock(user));
    }
    Reply reply = Reply::ok();
    reply.body["NEW_FRIENDS"] = newFriends;
    return reply;
}

}  // namespace gameserver
