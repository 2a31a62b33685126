#include "RankingEndpoints.h"

#include <limits>

#include "ProtocolJson.h"

namespace gameserver {

namespace {

const uint64_t kMaxLevelNumber = 99999;

Reply badRequest(const RequestFields& fields) {
    return Reply::failure(ReplyStatus::BadRequest, 400, fields.error());
}

uint32_t readLevel(RequestFields& fields) {
    uint64_t lv = fields.requiredUnsigned("lv", kMaxLevelNumber);
    if (fields.ok() && !RankingEndpoints::isLevelNumber(lv)) fields.markInvalid("lv");
    return static_cast<uint32_t>(lv);
}

// The entry at a 1-based place of the ranking: {"UID", "COINSGEMS"}, zeros when nobody holds it.
Json::Value place(const std::vector<ScoreEntry>& entries, size_t place) {
    Json::Value block(Json::objectValue);
    bool held = entries.size() >= place;
    block["UID"] = static_cast<Json::UInt>(held ? entries[place - 1].user.uid : 0);
    block["COINSGEMS"] = static_cast<Json::UInt>(held ? entries[place - 1].score : 0);
    return block;
}

}  // namespace

bool RankingEndpoints::isLevelNumber(uint64_t lv) {
    return lv / 1000 >= 1 && lv % 1000 >= 1 && lv <= kMaxLevelNumber;
}

Reply RankingEndpoints::levelRanking(RequestContext& request) {
    RequestFields& fields = request.fields;
    uint32_t level = readLevel(fields);
    uint64_t page = fields.requiredUnsigned("page", std::numeric_limits<uint32_t>::max());
    if (!fields.ok()) return badRequest(fields);

    std::vector<ScoreEntry> entries = request.store.friendScores(request.uid, level);

    // Equal scores share a rank (1, 2, 2, 4); the order among them is the storage's stable order.
    std::vector<uint32_t> ranks(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        bool tie = i > 0 && entries[i].score == entries[i - 1].score;
        ranks[i] = tie ? ranks[i - 1] : static_cast<uint32_t>(i + 1);
    }

    Json::Value me(Json::objectValue);
    me["RANK"] = 0u;
    me["COINSGEMS"] = 0u;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].user.uid != request.uid) continue;
        me["RANK"] = static_cast<Json::UInt>(ranks[i]);
        me["COINSGEMS"] = static_cast<Json::UInt>(entries[i].score);
    }

    uint64_t pageSize = request.config.rankingPageSize;
    uint64_t first = page * pageSize;
    Json::Value rows(Json::arrayValue);
    for (uint64_t i = first; i < entries.size() && i < first + pageSize; ++i) {
        const ScoreEntry& entry = entries[i];
        Json::Value row(Json::objectValue);
        row["USER_GAMEINFO"] = ProtocolJson::userBlock(entry.user);
        row["UID"] = static_cast<Json::UInt>(entry.user.uid);
        row["RANK"] = static_cast<Json::UInt>(ranks[i]);
        row["COINSGEMS"] = static_cast<Json::UInt>(entry.score);
        row["FACEBOOK_UID"] = static_cast<Json::UInt64>(entry.user.facebookUid);
        rows.append(row);
    }

    Reply reply = Reply::ok();
    reply.body["ME"] = me;
    reply.body["RANK200"] = place(entries, 200);
    reply.body["RANK300"] = place(entries, 300);
    reply.body["RANK500"] = place(entries, 500);
    reply.body["HAS_MORE"] = first + pageSize < entries.size();
    reply.body["RANK100"] = rows;
    return reply;
}

Reply RankingEndpoints::uploadScore(RequestContext& request) {
    RequestFields& fields = request.fields;
    uint32_t level = readLevel(fields);
    uint64_t score = fields.requiredWholeDecimal("score", std::numeric_limits<uint32_t>::max());
    if (!fields.ok()) return badRequest(fields);

    // A level ended without points is no entry in anybody's ranking.
    if (score == 0) return Reply::ok();
    std::optional<uint32_t> best = request.store.bestScore(request.uid, level);
    if (!best || score > *best) {
        request.store.setBestScore(request.uid, level, static_cast<uint32_t>(score), request.now);
    }
    return Reply::ok();
}

}  // namespace gameserver
