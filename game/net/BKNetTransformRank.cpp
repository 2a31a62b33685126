/*
 * Sends the ranking and score calls through the base class and turns their answers into records.
 * makeRecord() and dispatch() both branch on GET_RANKING, so a ranking record reaches the ranking
 * callback and a plain result the other one.
 */
#include "BKNetTransformRank.h"

#include "BKNetWrapper.h"
#include "net/BKJsonParser.h"

void BKNetTransformRank::getRanking(const BKDataSendRanking& record) {
    // The last flag caches by body: pages 1 and 2 of the same level differ in their body, so each
    // keeps its own answer.
    send(Kind{GET_RANKING, BKNetWrapper::PATH_RANKING, false, true}, record,
         BKNetWrapper::rankingParams(record));
}

void BKNetTransformRank::uploadScore(const BKDataSendScore& record) {
    send(Kind{UPLOAD_SCORE, BKNetWrapper::PATH_UPLOAD_SCORE, false, false}, record,
         BKNetWrapper::uploadScoreParams(record));
}

engine::RefPtr<BKDataRcv> BKNetTransformRank::makeRecord(int id, const std::string* body) const {
    if (id == GET_RANKING) {
        auto record = engine::RefPtr<BKDataRcvLevelRanking>::adopt(new BKDataRcvLevelRanking());
        if (body) BKJsonParser::parseRanking(*body, *record);
        return record;
    }
    auto record = engine::RefPtr<BKDataRcv>::adopt(new BKDataRcv());
    if (body) BKJsonParser::parseResult(*body, *record);
    return record;
}

void BKNetTransformRank::dispatch(int id, const BKDataRcv& record) {
    if (!delegate) return;
    if (id == GET_RANKING) {
        delegate->getRankingDidFinished(static_cast<const BKDataRcvLevelRanking&>(record), nullptr);
    } else {
        delegate->uploadScoreDidFinished(record, nullptr);
    }
}
