/*
 * Builds the shared platform object on first use; a purge invalidates earlier pointers, and the
 * next call builds another.
 */
#include "supports/SHPlatform.h"

std::unique_ptr<SHPlatform>& SHPlatform::instance() {
    static std::unique_ptr<SHPlatform> platform;
    return platform;
}

SHPlatform* SHPlatform::sharedPlatform() {
    std::unique_ptr<SHPlatform>& platform = instance();
    if (!platform) platform.reset(new SHPlatform());
    return platform.get();
}

void SHPlatform::purgeSharedPlatform() {
    instance().reset();
}
