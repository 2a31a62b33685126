// The application-version block of the login answer: whether an update is offered or forced.
#pragma once

#include <cstdint>
#include <string>

struct BKDataAppVersion {
    bool needUp = false;
    bool forceUp = false;
    std::string version;
    std::string downloadUrl;
    uint32_t deviceType = 0;
};
