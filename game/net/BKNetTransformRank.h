// The ranking transaction: a page of a level's friend ranking (answers kept 10 minutes) and the
// upload of a best score.
#pragma once

#include "BKDataSendRanking.h"
#include "BKDataSendScore.h"
#include "BKInterfaceRankDelegate.h"
#include "BKNetTransform.h"

class BKNetTransformRank : public BKNetTransform {
public:
    static constexpr int GET_RANKING = 0;
    static constexpr int UPLOAD_SCORE = 1;

    BKNetTransformRank() = default;
    ~BKNetTransformRank() override { delegate = nullptr; }

    void getRanking(const BKDataSendRanking& record);
    void uploadScore(const BKDataSendScore& record);
    void cancelGetRanking() { cancelRequest(GET_RANKING); }
    void cancelUploadScore() { cancelRequest(UPLOAD_SCORE); }

    // Not owned.
    BKInterfaceRankDelegate* delegate = nullptr;

protected:
    bool hasDelegate() const override { return delegate != nullptr; }
    engine::RefPtr<BKDataRcv> makeRecord(int id, const std::string* body) const override;
    void dispatch(int id, const BKDataRcv& record) override;
};
