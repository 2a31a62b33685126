/*
 * Turns a path and a form body into a Reply for the HTTP layer. handle looks the path up in
 * kEndpoints and parses the form, has verifyFacebook ask the provider first where the table
 * demands it, and then calls run, again after a StorageConflict. run opens a transaction, finds
 * the player through sessionPlayer and passes both to the endpoint's handler in a RequestContext.
 * Storage errors thrown along the way end as a 500 reply instead of leaving handle.
 */
#include "GameService.h"

#include <chrono>
#include <limits>
#include <random>
#include <thread>

#include "AccountEndpoints.h"
#include "LifeEndpoints.h"
#include "RankingEndpoints.h"
#include "SessionToken.h"
#include "StorageConflict.h"

namespace gameserver {

namespace {

// Session ids we hand out are 64 hex digits; anything much longer is not one of ours.
const size_t kMaxSessionIdBytes = 128;

Reply storageFailure(const StorageError& error) {
    Reply reply = Reply::failure(ReplyStatus::InternalError, 500, "storage failure");
    reply.logNote = error.what();
    return reply;
}

// Milliseconds to wait before the next attempt: growing, with some spread so that the racers do
// not meet again at once.
int backOffMs(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    // Attempt 1 gives a base of 4 and a pause of 4 to 7 ms; attempt 5, the last one followed by a
    // pause, gives 64 to 127 ms.
    int base = 2 << attempt;
    return base + static_cast<int>(random() % static_cast<unsigned>(base));
}

int64_t wallClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Columns are path, needsSession, readsOnly, handler, provesFacebook. A row with readsOnly gets
// its transaction from beginRead, so a handler that writes must leave it false; a row without
// needsSession reaches its handler with uid 0.
const GameService::Endpoint GameService::kEndpoints[] = {
    {"/user/login/v1.0", false, false, &AccountEndpoints::login, false},
    {"/user/iospush/create/v1.0", true, false, &AccountEndpoints::uploadPushToken, false},
    {"/friend/bind/facebook/v1.0", true, false, &AccountEndpoints::bindFacebook, true},
    {"/ranking/level/friend/v1.0", true, true, &RankingEndpoints::levelRanking, false},
    {"/ranking/upload/levelscore/v1.0", true, false, &RankingEndpoints::uploadScore, false},
    {"/friend/asklife/v1.0", true, false, &LifeEndpoints::askLife, false},
    {"/friend/givelife/v1.0", true, false, &LifeEndpoints::giveLife, false},
    {"/friend/givelife/accept/v1.0", true, false, &LifeEndpoints::acceptLife, false},
    {"/friend/asklife/received/v1.0", true, true, &LifeEndpoints::receivedRequests, false},
    {"/friend/givelife/list/v1.0", true, true, &LifeEndpoints::givenLives, false},
};

// storage and verifier are kept by reference and pointer, so both must outlive the service. An
// empty clock tests false and is replaced by wallClock.
GameService::GameService(Storage& storage, ServerConfig config, Clock clock, FacebookVerifier* verifier)
    : storage_(storage),
      config_(std::move(config)),
      clock_(clock ? std::move(clock) : Clock(&wallClock)),
      verifier_(verifier) {}

const GameService::Endpoint* GameService::find(const std::string& path) const {
    for (const Endpoint& endpoint : kEndpoints) {
        if (path == endpoint.path) return &endpoint;
    }
    return nullptr;
}

std::vector<std::string> GameService::paths() {
    std::vector<std::string> result;
    for (const Endpoint& endpoint : kEndpoints) result.push_back(endpoint.path);
    return result;
}

bool GameService::knowsPath(const std::string& path) const {
    return find(path) != nullptr;
}

// Returns 0 for each kind of refusal, which is why a userid of 0 is refused too and why callers
// answer an unusable field with 401 rather than 400. The 32-bit limit on userid is what lets the
// casts below keep the whole number.
uint32_t GameService::sessionPlayer(RequestFields& fields, StorageTransaction& store, int64_t now) const {
    uint64_t uid = fields.requiredUnsigned("userid", std::numeric_limits<uint32_t>::max());
    std::string token = fields.requiredToken("sessionid", kMaxSessionIdBytes);
    if (!fields.ok() || uid == 0) return 0;
    std::optional<SessionRecord> session = store.session(static_cast<uint32_t>(uid));
    // A session whose expiry equals now has already ended.
    if (!session || session->expiresAt <= now) return 0;
    if (!SessionToken::sameDigest(session->tokenDigest, SessionToken::digest(token))) return 0;
    return static_cast<uint32_t>(uid);
}

// An empty result means go on, and verified tells the handler whether the provider confirmed the
// account: with no verifier it stays false and the request still goes on.
std::optional<Reply> GameService::verifyFacebook(const FormBody& form, bool& verified) {
    verified = false;
    if (verifier_ == nullptr) return std::nullopt;
    RequestFields fields(form);
    uint64_t facebookUid = fields.requiredId("facebookuid");
    std::string token = fields.requiredToken("accesstoken", AccountEndpoints::kMaxAccessTokenBytes);
    if (!fields.ok()) return Reply::failure(ReplyStatus::BadRequest, 400, fields.error());
    {
        // Only a player with a session may make the server call the provider.
        std::unique_ptr<StorageTransaction> store = storage_.beginRead();
        RequestFields sessionFields(form);
        if (sessionPlayer(sessionFields, *store, clock_()) == 0) {
            return Reply::failure(ReplyStatus::SessionRefused, 401, "session invalid");
        }
    }
    // fetch_add returns the count before this request: four callers see 0 to 3 and pass, a fifth
    // sees 4, takes its own count back and gets 503 at once instead of waiting.
    if (verifying_.fetch_add(1) >= kMaxVerifications) {
        verifying_.fetch_sub(1);
        Reply reply = Reply::failure(ReplyStatus::InternalError, 503, "facebook unreachable");
        reply.logNote = "too many bindings wait for the token verifier";
        return reply;
    }
    FacebookVerifier::Verdict verdict = verifier_->verify(facebookUid, token);
    verifying_.fetch_sub(1);
    switch (verdict) {
        case FacebookVerifier::Verdict::Valid:
            verified = true;
            return std::nullopt;
        case FacebookVerifier::Verdict::Invalid:
            return Reply::failure(ReplyStatus::NotAllowed, 403, "facebook token refused");
        case FacebookVerifier::Verdict::Unreachable:
            break;
    }
    Reply reply = Reply::failure(ReplyStatus::InternalError, 503, "facebook unreachable");
    reply.logNote = "the token verifier gave no usable answer";
    return reply;
}

Reply GameService::handle(const std::string& path, std::string_view body) {
    const Endpoint* endpoint = find(path);
    if (endpoint == nullptr) return Reply::failure(ReplyStatus::BadRequest, 404, "unknown path");
    std::optional<FormBody> form = FormBody::parse(body);
    if (!form) return Reply::failure(ReplyStatus::BadRequest, 400, "malformed form body");

    bool verified = false;
    try {
        if (endpoint->provesFacebook) {
            std::optional<Reply> refusal = verifyFacebook(*form, verified);
            if (refusal) return *refusal;
        }
    } catch (const StorageError& error) {
        return storageFailure(error);
    }
    // A request that raced another one (on a store where writers run side by side) is run again
    // from the start on a fresh transaction, a few times, after a short and growing pause.
    for (int attempt = 1;; ++attempt) {
        // StorageConflict is a StorageError as well, so its handler has to stand first or no
        // request would be retried. verified was settled before the loop, so a retry does not ask
        // the provider again.
        try {
            return run(*endpoint, *form, verified);
        } catch (const StorageConflict& conflict) {
            // The sixth conflict is answered as a storage failure, after five pauses of 124 to 243
            // ms in total.
            if (attempt >= kMaxAttempts) return storageFailure(conflict);
            std::this_thread::sleep_for(std::chrono::milliseconds(backOffMs(attempt)));
        } catch (const StorageError& error) {
            return storageFailure(error);
        }
    }
}

Reply GameService::run(const Endpoint& endpoint, const FormBody& form, bool verified) {
    std::unique_ptr<StorageTransaction> store = endpoint.readsOnly ? storage_.beginRead() : storage_.begin();
    // One reading of the clock serves both the session check and the handler, so they agree on
    // what has expired.
    int64_t now = clock_();
    uint32_t uid = 0;
    if (endpoint.needsSession) {
        RequestFields sessionFields(form);
        uid = sessionPlayer(sessionFields, *store, now);
        if (uid == 0) return Reply::failure(ReplyStatus::SessionRefused, 401, "session invalid");
    }
    RequestFields fields(form);
    RequestContext context{fields, *store, config_, now, uid, verified};
    Reply reply = endpoint.handler(context);
    // Other replies leave without a commit, so what a handler wrote before refusing is not kept.
    if (reply.status() == ReplyStatus::Ok) store->commit();
    return reply;
}

bool GameService::storeAnswers() {
    return storage_.answers();
}

}  // namespace gameserver
