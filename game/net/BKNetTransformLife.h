// The life transaction: asking friends for lives, giving and accepting lives, and the two lists
// of friend messages (who asked, who gave).
#pragma once

#include "BKDataSend.h"
#include "BKDataSendAskLife.h"
#include "BKInterfaceLifeDelegate.h"
#include "BKNetTransform.h"

// Gives each life call an id of its own, so that the base class can track, replace and cancel them
// independently: a second askLife() replaces the first but leaves a running sendLife() alone. The
// delegate must be set before a call, since without one nothing is sent.
class BKNetTransformLife : public BKNetTransform {
public:
    // Keys of the base class's request table; two equal values would make one call cancel the
    // other.
    static constexpr int ASK_LIFE = 0;
    static constexpr int SEND_LIFE = 1;
    static constexpr int CONFIRM_LIFE = 2;
    static constexpr int LIFE_REQUESTS = 3;
    static constexpr int LIFE_RECEIVES = 4;

    BKNetTransformLife() = default;
    // The base destructor then cancels whatever is still in the table.
    ~BKNetTransformLife() override { delegate = nullptr; }

    void askLife(const BKDataSendAskLife& record);
    void sendLife(const BKDataSendAskLife& record);
    void confirmLife(const BKDataSendAskLife& record);
    void lifeRequests(const BKDataSend& record);
    void lifeReceives(const BKDataSend& record);
    void cancelAskLife() { cancelRequest(ASK_LIFE); }
    void cancelSendLife() { cancelRequest(SEND_LIFE); }
    void cancelConfirmLife() { cancelRequest(CONFIRM_LIFE); }
    void cancelLifeRequests() { cancelRequest(LIFE_REQUESTS); }
    void cancelLifeReceives() { cancelRequest(LIFE_RECEIVES); }

    // Not owned.
    BKInterfaceLifeDelegate* delegate = nullptr;

protected:
    bool hasDelegate() const override { return delegate != nullptr; }
    engine::RefPtr<BKDataRcv> makeRecord(int id, const std::string* body) const override;
    void dispatch(int id, const BKDataRcv& record) override;
};
