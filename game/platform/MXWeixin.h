// The game's door to WeChat: whether it can share, and sharing the game's link. The result comes
// back to the delegate of the latest share, on a platform thread.
#pragma once

#include <string>

#include "platform/MXDelegateSlot.h"
#include "platform/MXWeixinDelegate.h"

class MXWeixin {
public:
    // The kind of the latest request; only app-link shares report back to the game.
    static constexpr int REQUEST_APP_LINK = 1;

    static bool isInstalled();
    static bool isTimeLineSupported();
    // Registers the delegate; a missing (null) text reaches the platform as none.
    static void shareAppLink(MXWeixinDelegate* delegate, const std::string* title,
                             const std::string* description, const std::string* link, MXWXScene scene,
                             const std::string* image);

    static void clearDelegate(MXWeixinDelegate* expected);
    static MXWeixinDelegate* registeredDelegate();
    static int requestType();
    // Calls `deliver(delegate)` under the registration lock when the latest request was of this
    // kind; false otherwise.
    template <typename Deliver>
    static bool deliver(int kind, Deliver&& deliver) {
        return slot().deliver(std::forward<Deliver>(deliver), kind);
    }

private:
    static MXDelegateSlot<MXWeixinDelegate>& slot();
};
