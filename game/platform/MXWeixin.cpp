/*
 * Passes WeChat queries and shares to the current bridge and keeps one process-wide slot with the
 * latest share's delegate and request kind.
 */
#include "platform/MXWeixin.h"

#include "platform/MXBridge.h"

MXDelegateSlot<MXWeixinDelegate>& MXWeixin::slot() {
    static MXDelegateSlot<MXWeixinDelegate> registered;
    return registered;
}

bool MXWeixin::isInstalled() {
    return MXBridge::current()->isInstalledWX();
}

bool MXWeixin::isTimeLineSupported() {
    return MXBridge::current()->isTimeLineSupportedWX();
}

void MXWeixin::shareAppLink(MXWeixinDelegate* delegate, const std::string* title,
                            const std::string* description, const std::string* link, MXWXScene scene,
                            const std::string* image) {
    // The delegate and its kind are set together and before the bridge call, so that a quick
    // answer from another thread finds both and is not dropped.
    slot().set(delegate, REQUEST_APP_LINK);
    MXBridge::current()->shareAppLinkWX(title, description, link, static_cast<int>(scene), image);
}

void MXWeixin::clearDelegate(MXWeixinDelegate* expected) {
    slot().clear(expected);
}

MXWeixinDelegate* MXWeixin::registeredDelegate() {
    return slot().get();
}

int MXWeixin::requestType() {
    return slot().kind();
}
