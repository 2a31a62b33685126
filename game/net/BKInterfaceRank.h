// The ranking service as screens and the shared state own it: ranking pages and score uploads.
#pragma once

#include "BKDataSendRanking.h"
#include "BKDataSendScore.h"
#include "BKInterfaceRankDelegate.h"
#include "BKNetInterface.h"
#include "BKNetTransformRank.h"

// Forwards ranking and score requests to its transform, which reports back to this object, and
// from here the answers reach the owner's delegate. The cancel calls also go to the transform and
// leave the delegate set.
class BKInterfaceRank : public BKNetInterface, public BKInterfaceRankDelegate {
public:
    static BKInterfaceRank* create();
    BKInterfaceRank() { transform.delegate = this; }
    ~BKInterfaceRank() override { delegate = nullptr; }

    void getRanking(const BKDataSendRanking& record) { transform.getRanking(record); }
    void uploadScore(const BKDataSendScore& record) { transform.uploadScore(record); }
    void cancelGetRanking() { transform.cancelGetRanking(); }
    void cancelUploadScore() { transform.cancelUploadScore(); }

    void uploadScoreDidFinished(const BKDataRcv& result, BKNetInterface* interface) override;
    void getRankingDidFinished(const BKDataRcvLevelRanking& result, BKNetInterface* interface) override;
    virtual BKInterfaceRankDelegate* getDelegate() const { return delegate; }
    // Ranking pages and score uploads share this one delegate, so changing it redirects the
    // answers to both.
    virtual void setDelegate(BKInterfaceRankDelegate* newDelegate) { delegate = newDelegate; }

    BKNetTransformRank& getTransform() { return transform; }

private:
    BKNetTransformRank transform;
    // Not owned, and null until the owner sets it.
    BKInterfaceRankDelegate* delegate = nullptr;
};
