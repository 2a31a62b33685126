// The life service as screens and the shared state own it. One facade may serve several
// purposes: its owner sets the delegate just before each call.
#pragma once

#include "BKDataSend.h"
#include "BKDataSendAskLife.h"
#include "BKInterfaceLifeDelegate.h"
#include "BKNetInterface.h"
#include "BKNetTransformLife.h"

// Sends life requests down to its transform and takes the answers back itself, which is why it
// also implements the delegate interface. The overrides then pass each answer to the outer
// delegate. There are thus two delegates: the transform's, wired to this object at construction,
// and the owner's, which may change between calls.
class BKInterfaceLife : public BKNetInterface, public BKInterfaceLifeDelegate {
public:
    static BKInterfaceLife* create();
    BKInterfaceLife() { transform.delegate = this; }
    // Runs before the transform member is destroyed, so the owner's delegate is already cut off
    // during that teardown.
    ~BKInterfaceLife() override { delegate = nullptr; }

    void askLife(const BKDataSendAskLife& record) { transform.askLife(record); }
    void sendLife(const BKDataSendAskLife& record) { transform.sendLife(record); }
    void confirmLife(const BKDataSendAskLife& record) { transform.confirmLife(record); }
    void lifeRequests(const BKDataSend& record) { transform.lifeRequests(record); }
    void lifeReceives(const BKDataSend& record) { transform.lifeReceives(record); }
    void cancelAskLife() { transform.cancelAskLife(); }
    void cancelSendLife() { transform.cancelSendLife(); }
    void cancelConfirmLife() { transform.cancelConfirmLife(); }
    void cancelLifeRequests() { transform.cancelLifeRequests(); }
    void cancelLifeReceives() { transform.cancelLifeReceives(); }

    void askLifeDidFinish(const BKDataRcv& result, BKNetInterface* interface) override;
    void sendLifeDidFinish(const BKDataRcv& result, BKNetInterface* interface) override;
    void confirmLifeDidFinish(const BKDataRcvLifeConfirms& result, BKNetInterface* interface) override;
    void lifeRequestsDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface* interface) override;
    void lifeReceivesDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface* interface) override;
    virtual BKInterfaceLifeDelegate* getDelegate() const { return delegate; }
    // An answer goes to the delegate set when it arrives, not to the one set when the request was
    // sent.
    virtual void setDelegate(BKInterfaceLifeDelegate* newDelegate) { delegate = newDelegate; }

    BKNetTransformLife& getTransform() { return transform; }

private:
    BKNetTransformLife transform;
    // Not owned: whoever sets it must reset it before the delegate dies.
    BKInterfaceLifeDelegate* delegate = nullptr;
};
