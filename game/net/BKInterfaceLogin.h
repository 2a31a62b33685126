// The login service as screens and the shared state own it: calls go to its transaction and the
// results come back to the facade's delegate together with the facade.
#pragma once

#include "BKDataSendLogin.h"
#include "BKInterfaceLoginDelegate.h"
#include "BKNetInterface.h"
#include "BKNetTransformLogin.h"

class BKInterfaceLogin : public BKNetInterface, public BKInterfaceLoginDelegate {
public:
    static BKInterfaceLogin* create();
    BKInterfaceLogin() { transform.delegate = this; }
    ~BKInterfaceLogin() override { delegate = nullptr; }

    void login(const BKDataSendLogin& record) { transform.login(record); }
    void cancelLogin() { transform.cancelLogin(); }

    void loginProgressDidChanged(double progress, BKNetInterface* interface) override;
    void loginDidFinished(const BKDataRcvLogin& result, BKNetInterface* interface) override;
    virtual BKInterfaceLoginDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(BKInterfaceLoginDelegate* newDelegate) { delegate = newDelegate; }

    BKNetTransformLogin& getTransform() { return transform; }

private:
    BKNetTransformLogin transform;
    BKInterfaceLoginDelegate* delegate = nullptr;
};
