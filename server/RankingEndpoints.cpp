/*
 * Answers the two ranking requests: one cuts a page out of a level's ranking, the other stores a
 * score. Both read their fields in a row and check for an error once, before the store is touched,
 * because a field that failed reads as 0.
 */
#include "RankingEndpoints.h"

#include <limits>

#include "ProtocolJson.h"

namespace gameserver {

namespace {

const uint64_t kMaxLevelNumber = 99999;

Reply badRequest(const RequestFields& fields) {
    return Reply::failure(ReplyStatus::BadRequest, 400, fields.error());
}

// The field reader enforces the upper bound, this function the stage and level parts. The number
// comes back even when it was refused, so the caller has to check fields.ok().
uint32_t readLevel(RequestFields& fields) {
    uint64_t lv = fields.requiredUnsigned("lv", kMaxLevelNumber);
    if (fields.ok() && !RankingEndpoints::isLevelNumber(lv)) fields.markInvalid("lv");
    return static_cast<uint32_t>(lv);
}

// These places are both asked of the store and turned into keys, so a place added here adds a
// "RANK..." entry to the answer.
const uint64_t kMarks[] = {200, 300, 500};

// The entry at a 1-based place of the ranking: {"UID", "COINSGEMS"}, zeros when nobody holds it.
Json::Value mark(const RankingPage& page, uint64_t place) {
    Json::Value block(Json::objectValue);
    auto it = page.marks.find(place);
    bool held = it != page.marks.end();
    block["UID"] = static_cast<Json::UInt>(held ? it->second.user.uid : 0);
    block["COINSGEMS"] = static_cast<Json::UInt>(held ? it->second.score : 0);
    return block;
}

}  // namespace

// 1001 passes; 1000 fails for its level 0, 999 for its stage 0 and 100001 for the upper bound.
bool RankingEndpoints::isLevelNumber(uint64_t lv) {
    return lv / 1000 >= 1 && lv % 1000 >= 1 && lv <= kMaxLevelNumber;
}

Reply RankingEndpoints::levelRanking(RequestContext& request) {
    RequestFields& fields = request.fields;
    uint32_t level = readLevel(fields);
    uint64_t page = fields.requiredUnsigned("page", std::numeric_limits<uint32_t>::max());
    if (!fields.ok()) return badRequest(fields);

    uint64_t pageSize = request.config.rankingPageSize;
    // Pages count from 0: with 50 entries a page, page 2 starts after place 100 and shows 101 to
    // 150.
    uint64_t first = page * pageSize;
    RankingPage ranking = request.store.rankingPage(
        request.uid, level, first, pageSize, std::vector<uint64_t>(std::begin(kMarks), std::end(kMarks)));

    Json::Value me(Json::objectValue);
    // Ranks start at 1, so 0 tells the game that the player has no entry.
    me["RANK"] = static_cast<Json::UInt>(ranking.me ? ranking.me->rank : 0);
    me["COINSGEMS"] = static_cast<Json::UInt>(ranking.me ? ranking.me->score : 0);

    Json::Value rows(Json::arrayValue);
    for (const RankedScore& entry : ranking.rows) {
        Json::Value row(Json::objectValue);
        row["USER_GAMEINFO"] = ProtocolJson::userBlock(entry.user);
        row["UID"] = static_cast<Json::UInt>(entry.user.uid);
        row["RANK"] = static_cast<Json::UInt>(entry.rank);
        row["COINSGEMS"] = static_cast<Json::UInt>(entry.score);
        row["FACEBOOK_UID"] = static_cast<Json::UInt64>(entry.user.facebookUid);
        rows.append(row);
    }

    Reply reply = Reply::ok();
    reply.body["ME"] = me;
    for (uint64_t place : kMarks) reply.body["RANK" + std::to_string(place)] = mark(ranking, place);
    // With 50 entries a page and 120 in total, page 1 has more (100 < 120) and page 2 has not
    // (150).
    reply.body["HAS_MORE"] = first + pageSize < ranking.total;
    // The rows of the requested page go under this key whatever the page size, while the marks
    // hold one entry each.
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
    // More than the level can give is a forged score: kept, it would top every friend's ranking.
    auto maximum = request.config.levelMaximums.find(level);
    // A level without a configured maximum takes no score above 0; a score equal to the maximum is
    // kept.
    if (maximum == request.config.levelMaximums.end() || score > maximum->second) {
        fields.markInvalid("score");
        return badRequest(fields);
    }
    // The store keeps the score only when it beats the stored one, in the same statement.
    request.store.setBestScore(request.uid, level, static_cast<uint32_t>(score), request.now);
    return Reply::ok();
}

}  // namespace gameserver
