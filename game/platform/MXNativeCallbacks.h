// What each asynchronous answer of the platform does, the same for every backend: Facebook and
// WeChat results reach the registered delegate, push messages and the push token reach
// MXApplication, Facebook request data reaches MXFacebook. Everything runs on the calling thread.
// A missing (null) text of the platform is passed as a null pointer.
#pragma once

#include <string>
#include <vector>

#include "platform/MXFBFriend.h"

class MXNativeCallbacks {
public:
    // Whether a Facebook result would be heard at all; a backend reads no arguments otherwise.
    static bool hasFacebookDelegate();
    // Whether a WeChat share result would be heard (a delegate waits for an app-link share).
    static bool wantsWeixinShareResult();

    static void fbLoginDidFinish(const std::string& uid, const std::string& name,
                                 const std::string& pictureUrl, const std::string& fourth,
                                 const std::string& accessToken, double expirationDate);
    static void fbLoginDidFailed(const std::string& error);
    static void fbGetFriendsDidFinish(const std::vector<MXFBFriend>& friends);
    static void fbGetFriendsDidFailed(const std::string& error);
    static void fbSendRequstDidFinish(const std::string& recipients);
    static void fbSendRequstDidFailed(const std::string& error);
    static void didReceiveFacebookRequestData(const std::string* text);
    static void weixinShareAppLinkDidFinished(int code, const std::string& message);
    static void didReceiveRemoteNotification(const std::string* content, const std::string* key);
    static void didRegisterForRemoteNotificationsWithDeviceToken(const std::string* token);
};
