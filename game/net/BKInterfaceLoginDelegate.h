// Hears the login facade: download progress and the login answer.
#pragma once

#include "BKDataRcvLogin.h"

class BKNetInterface;

class BKInterfaceLoginDelegate {
public:
    virtual ~BKInterfaceLoginDelegate() = default;
    virtual void loginProgressDidChanged(double progress, BKNetInterface* interface) {
        (void)progress, (void)interface;
    }
    virtual void loginDidFinished(const BKDataRcvLogin& result, BKNetInterface* interface) = 0;
};
