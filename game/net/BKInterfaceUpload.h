// The upload service as screens and the shared state own it: push token and Facebook binding.
#pragma once

#include "BKDataSendBindFacebook.h"
#include "BKDataSendUploadToken.h"
#include "BKInterfaceUploadDelegate.h"
#include "BKNetInterface.h"
#include "BKNetTransformUpload.h"

// Forwards the token and Facebook binding requests to its transform and receives the answers
// through the delegate interface it implements, then hands them to the owner's delegate. Requests
// can be cancelled separately, which leaves the delegate in place.
class BKInterfaceUpload : public BKNetInterface, public BKInterfaceUploadDelegate {
public:
    static BKInterfaceUpload* create();
    // Without this link the transform's answers would not reach the overrides below.
    BKInterfaceUpload() { transform.delegate = this; }
    ~BKInterfaceUpload() override { delegate = nullptr; }

    void uploadToken(const BKDataSendUploadToken& record) { transform.uploadToken(record); }
    void uploadFacebook(const BKDataSendBindFacebook& record) { transform.uploadFacebook(record); }
    void cancelUploadToken() { transform.cancelUploadToken(); }
    void cancelUploadFacebook() { transform.cancelUploadFacebook(); }

    void uploadTokenDidFinish(const BKDataRcv& result, BKNetInterface* interface) override;
    void uploadFacebookDidFinish(const BKDataRcvBindFacebook& result, BKNetInterface* interface) override;
    virtual BKInterfaceUploadDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(BKInterfaceUploadDelegate* newDelegate) { delegate = newDelegate; }

    BKNetTransformUpload& getTransform() { return transform; }

private:
    BKNetTransformUpload transform;
    // Not owned: it has to outlive its use here or be reset through setDelegate.
    BKInterfaceUploadDelegate* delegate = nullptr;
};
