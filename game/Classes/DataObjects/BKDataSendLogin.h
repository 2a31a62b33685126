// The login request: who the device is. "deviceid" and "mac" always carry the same value, the
// device's stable identity.
#pragma once

#include <string>

#include "BKDataSend.h"

class BKDataSendLogin : public BKDataSend {
public:
    // Key of the device identity in the protected store.
    static constexpr const char* kDeviceIdKey = "SANDBOX_DEVICE_ID";

    // The common parameters, then the device: name, country and a stable identity. The first
    // identity the device ever reported is kept in the protected store, so a later change of the
    // platform's answer does not make the player a stranger to the server.
    bool fillData() override;

    std::string deviceid;
    std::string mac;
    std::string country;
    std::string nickname;
};
