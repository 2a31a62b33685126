// The device as the game's layout sees it: a 480 x 320 point design screen. Every layout constant
// of the game passes through getUIValue, so a platform with other metrics changes only this class.
#pragma once

#include <memory>

#include "engine/core/Size.h"

class SHPlatform : public engine::Size {
public:
    static SHPlatform* sharedPlatform();
    static void purgeSharedPlatform();

    engine::Size getDeviceSize() const { return *this; }
    float getUIValue(float value) const { return value; }
    float getUIWhiteSpace() const { return getUIValue(10); }
    bool isIpad() const { return false; }

private:
    SHPlatform() : engine::Size(480, 320) {}
    static std::unique_ptr<SHPlatform>& instance();
};
