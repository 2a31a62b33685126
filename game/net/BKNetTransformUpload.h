// The upload transaction: the push-token registration (sent at once, login or not) and the
// Facebook binding.
#pragma once

#include "BKDataSendBindFacebook.h"
#include "BKDataSendUploadToken.h"
#include "BKInterfaceUploadDelegate.h"
#include "BKNetTransform.h"

// Keeps the two uploads under separate ids, so that a new call of one cancels its own predecessor
// and not the other. The delegate is a plain pointer, so its owner must clear it before the
// delegate goes away.
class BKNetTransformUpload : public BKNetTransform {
public:
    // The ids need to differ only within this class, as each object has its own table.
    static constexpr int UPLOAD_TOKEN = 0;
    static constexpr int BIND_FACEBOOK = 1;

    BKNetTransformUpload() = default;
    ~BKNetTransformUpload() override { delegate = nullptr; }

    void uploadToken(const BKDataSendUploadToken& record);
    void uploadFacebook(const BKDataSendBindFacebook& record);
    void cancelUploadToken() { cancelRequest(UPLOAD_TOKEN); }
    void cancelUploadFacebook() { cancelRequest(BIND_FACEBOOK); }

    // Not owned.
    BKInterfaceUploadDelegate* delegate = nullptr;

protected:
    bool hasDelegate() const override { return delegate != nullptr; }
    engine::RefPtr<BKDataRcv> makeRecord(int id, const std::string* body) const override;
    void dispatch(int id, const BKDataRcv& record) override;
};
