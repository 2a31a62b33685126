/*
 * Passes upload answers and ranking pages to the owner's delegate with this facade as the sender;
 * with no delegate set, they are dropped.
 */
#include "BKInterfaceRank.h"

BKInterfaceRank* BKInterfaceRank::create() {
    return engine::createAutoreleased<BKInterfaceRank>([](BKInterfaceRank&) { return true; });
}

void BKInterfaceRank::uploadScoreDidFinished(const BKDataRcv& result, BKNetInterface*) {
    if (delegate) delegate->uploadScoreDidFinished(result, this);
}

void BKInterfaceRank::getRankingDidFinished(const BKDataRcvLevelRanking& result, BKNetInterface*) {
    if (delegate) delegate->getRankingDidFinished(result, this);
}
