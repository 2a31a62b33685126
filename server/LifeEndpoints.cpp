#include "LifeEndpoints.h"

#include <limits>
#include <set>

#include "ProtocolJson.h"

namespace gameserver {

namespace {

Reply badRequest(const RequestFields& fields) {
    return Reply::failure(ReplyStatus::BadRequest, 400, fields.error());
}

// Game user ids from a list, each once, in the order given; ids that cannot be a player are dropped.
std::vector<uint32_t> playerIds(const std::vector<uint64_t>& ids) {
    std::vector<uint32_t> result;
    std::set<uint64_t> seen;
    for (uint64_t id : ids) {
        if (id > std::numeric_limits<uint32_t>::max() || !seen.insert(id).second) continue;
        result.push_back(static_cast<uint32_t>(id));
    }
    return result;
}

}  // namespace

Reply LifeEndpoints::askLife(RequestContext& request) {
    std::vector<uint64_t> facebookIds = request.fields.requiredIdList("fbuids");
    if (!request.fields.ok()) return badRequest(request.fields);

    std::optional<UserRecord> me = request.store.userById(request.uid);
    if (!me || me->facebookUid == 0) {
        return Reply::failure(ReplyStatus::NotAllowed, 403, "not bound to facebook");
    }
    // Facebook also delivers the request to friends who do not play; only players get a message
    // here. Each listed id is looked up by itself, so the cost follows the list, not the friends.
    unsigned asked = 0;
    std::set<uint64_t> seen;
    for (uint64_t id : facebookIds) {
        if (!seen.insert(id).second) continue;
        std::optional<UserRecord> user = request.store.userByFacebookId(id);
        if (!user || !request.store.areFriends(request.uid, user->uid)) continue;
        request.store.addLifeRequest(request.uid, user->uid, request.now);
        ++asked;
    }
    Reply reply = Reply::ok();
    reply.body["RESULT"]["MSG"] = "asked " + std::to_string(asked);
    return reply;
}

Reply LifeEndpoints::giveLife(RequestContext& request) {
    std::vector<uint64_t> ids = request.fields.requiredIdList("fuids");
    if (!request.fields.ok()) return badRequest(request.fields);

    // A life goes only to a friend who asked this player for one, and answers that request.
    unsigned given = 0;
    std::vector<uint32_t> players = playerIds(ids);
    for (uint32_t uid : players) {
        if (!request.store.removeLifeRequest(uid, request.uid)) continue;
        request.store.addLifeGift(request.uid, uid, request.now);
        ++given;
    }
    if (!players.empty() && given == 0) {
        return Reply::failure(ReplyStatus::NotAllowed, 403, "nobody listed asked for a life");
    }
    Reply reply = Reply::ok();
    reply.body["RESULT"]["MSG"] = "gave " + std::to_string(given);
    return reply;
}

Reply LifeEndpoints::acceptLife(RequestContext& request) {
    std::vector<uint64_t> ids = request.fields.requiredIdList("fuids");
    if (!request.fields.ok()) return badRequest(request.fields);

    Json::UInt accepted = 0;
    for (uint32_t giver : playerIds(ids)) accepted += request.store.acceptLifeGifts(giver, request.uid);
    Reply reply = Reply::ok();
    reply.body["SUCCESS"] = accepted;
    return reply;
}

Reply LifeEndpoints::receivedRequests(RequestContext& request) {
    Reply reply = Reply::ok();
    reply.body["FRIENDS"] = ProtocolJson::friendList(request.store.lifeRequestsTo(request.uid));
    return reply;
}

Reply LifeEndpoints::givenLives(RequestContext& request) {
    Reply reply = Reply::ok();
    reply.body["FRIENDS"] = ProtocolJson::friendList(request.store.giversTo(request.uid));
    return reply;
}

}  // namespace gameserver
