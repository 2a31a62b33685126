// The login transaction: one login request at a time, its download progress and its answer.
#pragma once

#include "BKDataSendLogin.h"
#include "BKInterfaceLoginDelegate.h"
#include "BKNetTransform.h"

class BKNetTransformLogin : public BKNetTransform {
public:
    static constexpr int LOGIN = 0;

    BKNetTransformLogin() = default;
    ~BKNetTransformLogin() override { delegate = nullptr; }

    void login(const BKDataSendLogin& record);
    void cancelLogin() { cancelRequest(LOGIN); }

    void progressDidChanged(SHSupports::SHHttpRequest* request) override;

    // Not owned.
    BKInterfaceLoginDelegate* delegate = nullptr;

protected:
    bool hasDelegate() const override { return delegate != nullptr; }
    engine::RefPtr<BKDataRcv> makeRecord(int id, const std::string* body) const override;
    void dispatch(int id, const BKDataRcv& record) override;
};
