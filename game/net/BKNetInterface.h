// The base of the service facades that screens and the shared state own: slots for the owner's
// own use, so that one delegate can tell several facades apart and find the data of a call.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

class BKNetInterface : public engine::Ref {
public:
    virtual int getRequestID() const { return requestID; }
    virtual void setRequestID(int id) { requestID = id; }
    virtual void* getUserData() const { return userData; }
    virtual void setUserData(void* data) { userData = data; }
    virtual engine::Ref* getUserInfo() const { return userInfo.get(); }
    // Retains the new object and releases the previous one.
    virtual void setUserInfo(engine::Ref* info) { userInfo = info; }

protected:
    BKNetInterface() = default;
    ~BKNetInterface() override = default;

private:
    int requestID = 0;
    void* userData = nullptr;
    engine::RefPtr<engine::Ref> userInfo;
};
