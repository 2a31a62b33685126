// Hears the ranking facade: a score upload and a ranking page.
#pragma once

#include "BKDataRcv.h"
#include "BKDataRcvLevelRanking.h"

class BKNetInterface;

class BKInterfaceRankDelegate {
public:
    virtual ~BKInterfaceRankDelegate() = default;
    virtual void uploadScoreDidFinished(const BKDataRcv& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
    virtual void getRankingDidFinished(const BKDataRcvLevelRanking& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
};
