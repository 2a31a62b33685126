// Hears the life facade: asking, giving and accepting lives, and the two friend-message lists.
#pragma once

#include "BKDataRcv.h"
#include "BKDataRcvLifeAsk.h"
#include "BKDataRcvLifeConfirms.h"

// Has one callback for each kind of life answer, with empty default bodies, so a listener
// overrides just those it needs. BKInterfaceLife implements it to receive answers and calls it
// again on its owner's delegate. The interface is passed only by pointer, so a forward declaration
// is enough here.
class BKNetInterface;

class BKInterfaceLifeDelegate {
public:
    virtual ~BKInterfaceLifeDelegate() = default;
    virtual void askLifeDidFinish(const BKDataRcv& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
    virtual void sendLifeDidFinish(const BKDataRcv& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
    virtual void confirmLifeDidFinish(const BKDataRcvLifeConfirms& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
    virtual void lifeRequestsDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
    virtual void lifeReceivesDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
};
