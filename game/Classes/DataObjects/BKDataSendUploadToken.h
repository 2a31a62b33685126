// The push-token registration: the device's push token and its id.
#pragma once

#include <string>

#include "BKDataSend.h"

class BKDataSendUploadToken : public BKDataSend {
public:
    // The common parameters, the shared state's push token and the platform's device id.
    bool fillData() override;

    std::string token;
    std::string deviceid;
};
