#include "GameService.h"

#include <chrono>
#include <limits>

#include "AccountEndpoints.h"
#include "LifeEndpoints.h"
#include "RankingEndpoints.h"
#include "SessionToken.h"
#include "StorageError.h"

namespace gameserver {

namespace {

// Session ids we hand out are 64 hex digits; anything much longer is not one of ours.
const size_t kMaxSessionIdBytes = 128;

int64_t wallClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

const GameService::Endpoint GameService::kEndpoints[] = {
    {"/user/login/v1.0", false, &AccountEndpoints::login},
    {"/user/iospush/create/v1.0", true, &AccountEndpoints::uploadPushToken},
    {"/friend/bind/facebook/v1.0", true, &AccountEndpoints::bindFacebook},
    {"/ranking/level/friend/v1.0", true, &RankingEndpoints::levelRanking},
    {"/ranking/upload/levelscore/v1.0", true, &RankingEndpoints::uploadScore},
    {"/friend/asklife/v1.0", true, &LifeEndpoints::askLife},
    {"/friend/givelife/v1.0", true, &LifeEndpoints::giveLife},
    {"/friend/givelife/accept/v1.0", true, &LifeEndpoints::acceptLife},
    {"/friend/asklife/received/v1.0", true, &LifeEndpoints::receivedRequests},
    {"/friend/givelife/list/v1.0", true, &LifeEndpoints::givenLives},
};

GameService::GameService(Storage& storage, ServerConfig config, Clock clock)
    : storage_(storage), config_(std::move(config)), clock_(clock ? std::move(clock) : Clock(&wallClock)) {}

const GameService::Endpoint* GameService::find(const std::string& path) const {
    for (const Endpoint& endpoint : kEndpoints) {
        if (path == endpoint.path) return &endpoint;
    }
    return nullptr;
}

bool GameService::knowsPath(const std::string& path) const {
    return find(path) != nullptr;
}

uint32_t GameService::sessionPlayer(RequestFields& fields, StorageTransaction& store, int64_t now) const {
    uint64_t uid = fields.requiredUnsigned("userid", std::numeric_limits<uint32_t>::max());
    std::string token = fields.requiredToken("sessionid", kMaxSessionIdBytes);
    if (!fields.ok() || uid == 0) return 0;
    std::optional<SessionRecord> session = store.session(static_cast<uint32_t>(uid));
    if (!session || session->expiresAt <= now) return 0;
    if (!SessionToken::sameDigest(session->tokenDigest, SessionToken::digest(token))) return 0;
    return static_cast<uint32_t>(uid);
}

Reply GameService::handle(const std::string& path, std::string_view body) {
    const Endpoint* endpoint = find(path);
    if (endpoint == nullptr) return Reply::failure(ReplyStatus::BadRequest, 404, "unknown path");
    std::optional<FormBody> form = FormBody::parse(body);
    if (!form) return Reply::failure(ReplyStatus::BadRequest, 400, "malformed form body");

    try {
        std::unique_ptr<StorageTransaction> store = storage_.begin();
        int64_t now = clock_();
        uint32_t uid = 0;
        if (endpoint->needsSession) {
            RequestFields sessionFields(*form);
            uid = sessionPlayer(sessionFields, *store, now);
            if (uid == 0) return Reply::failure(ReplyStatus::SessionRefused, 401, "session invalid");
        }
        RequestFields fields(*form);
        RequestContext context{fields, *store, config_, now, uid};
        Reply reply = endpoint->handler(context);
        if (reply.status() == ReplyStatus::Ok) store->commit();
        return reply;
    } catch (const StorageError& error) {
        Reply reply = Reply::failure(ReplyStatus::InternalError, 500, "storage failure");
        reply.logNote = error.what();
        return reply;
    }
}

}  // namespace gameserver
