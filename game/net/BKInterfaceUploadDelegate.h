// Hears the upload facade: the push-token registration and the Facebook binding.
#pragma once

#include "BKDataRcv.h"
#include "BKDataRcvBindFacebook.h"

class BKNetInterface;

class BKInterfaceUploadDelegate {
public:
    virtual ~BKInterfaceUploadDelegate() = default;
    virtual void uploadTokenDidFinish(const BKDataRcv& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
    virtual void uploadFacebookDidFinish(const BKDataRcvBindFacebook& result, BKNetInterface* interface) {
        (void)result, (void)interface;
    }
};
