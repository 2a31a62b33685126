// The game's door to Facebook: log in, read the friends, send a request. Results come back to the
// delegate registered by the latest operation (one for the whole process), on a platform thread.
#pragma once

#include <string>

#include "platform/MXDelegateSlot.h"
#include "platform/MXFacebookDelegate.h"

class MXFacebook {
public:
    static constexpr const char* NOTIFICATION_REQUEST = "MXFACEBOOK_NOTIFICATION_REQUEST";

    // Each registers `delegate` for the results, replacing the one registered before.
    static void login(MXFacebookDelegate* delegate);
    static void getFriends(MXFacebookDelegate* delegate);
    // The game passes its request message as the fourth text and empty texts as the others.
    static void sendRequest(const std::string& a, const std::string& b, const std::string& c,
                            const std::string& message, const std::string& e, MXFacebookDelegate* delegate);
    static bool isSessionOpen();
    // Posts "MXFACEBOOK_NOTIFICATION_REQUEST" with the text as a string object; empty is ignored.
    static void handleRequestData(const std::string& text);

    // A screen going away clears its registration; a delegate registered since stays.
    static void clearDelegate(MXFacebookDelegate* expected);
    static MXFacebookDelegate* registeredDelegate();
    // Calls `deliver(delegate)` under the registration lock; false when none is registered.
    template <typename Deliver>
    static bool deliver(Deliver&& deliver) {
        return slot().deliver(std::forward<Deliver>(deliver));
    }

private:
    static MXDelegateSlot<MXFacebookDelegate>& slot();
};
