/*
 * Hands out the installed backend, or a shared base-class instance with do-nothing defaults;
 * installing null brings that instance back.
 */
#include "platform/MXBridge.h"

#include <atomic>

namespace {
MXBridge& silentBridge() {
    static MXBridge bridge;
    return bridge;
}
std::atomic<MXBridge*> installed{nullptr};
}  // namespace

MXBridge* MXBridge::current() {
    MXBridge* bridge = installed.load();
    return bridge ? bridge : &silentBridge();
}

void MXBridge::install(MXBridge* bridge) {
    installed.store(bridge);
}
