/*
 * Routes platform answers to the game on the thread that calls it. Facebook and WeChat results go
 * through the deliver functions, which hold the slot's lock while the delegate runs and drop the
 * result when nobody is registered. Push data and Facebook request data need no delegate and go
 * straight to MXApplication and MXFacebook.
 */
#include "platform/MXNativeCallbacks.h"

#include "platform/MXApplication.h"
#include "platform/MXFacebook.h"
#include "platform/MXWeixin.h"

bool MXNativeCallbacks::hasFacebookDelegate() {
    return MXFacebook::registeredDelegate() != nullptr;
}

bool MXNativeCallbacks::wantsWeixinShareResult() {
    // The two reads lock the slot separately, so the answer can be out of date by the time a
    // result arrives. The delivery itself tests delegate and kind again under a single lock.
    return MXWeixin::registeredDelegate() != nullptr && MXWeixin::requestType() == MXWeixin::REQUEST_APP_LINK;
}

void MXNativeCallbacks::fbLoginDidFinish(const std::string& uid, const std::string& name,
                                         const std::string& pictureUrl, const std::string& fourth,
                                         const std::string& accessToken, double expirationDate) {
    // Capturing by reference is enough because deliver runs the lambda before it returns; a
    // deferred delivery would need copies.
    MXFacebook::deliver([&](MXFacebookDelegate* d) {
        d->fbLoginDidFinish(uid, name, pictureUrl, fourth, accessToken, expirationDate);
    });
}

void MXNativeCallbacks::fbLoginDidFailed(const std::string& error) {
    MXFacebook::deliver([&](MXFacebookDelegate* d) { d->fbLoginDidFailed(error); });
}

void MXNativeCallbacks::fbGetFriendsDidFinish(const std::vector<MXFBFriend>& friends) {
    MXFacebook::deliver([&](MXFacebookDelegate* d) { d->fbGetFriendsDidFinish(friends); });
}

void MXNativeCallbacks::fbGetFriendsDidFailed(const std::string& error) {
    MXFacebook::deliver([&](MXFacebookDelegate* d) { d->fbGetFriendsDidFailed(error); });
}

void MXNativeCallbacks::fbSendRequstDidFinish(const std::string& recipients) {
    MXFacebook::deliver([&](MXFacebookDelegate* d) { d->fbSendRequstDidFinish(recipients); });
}

void MXNativeCallbacks::fbSendRequstDidFailed(const std::string& error) {
    MXFacebook::deliver([&](MXFacebookDelegate* d) { d->fbSendRequstDidFailed(error); });
}

void MXNativeCallbacks::didReceiveFacebookRequestData(const std::string* text) {
    if (text) MXFacebook::handleRequestData(*text);
}

void MXNativeCallbacks::weixinShareAppLinkDidFinished(int code, const std::string& message) {
    // Dropped unless the slot's latest request was an app-link share.
    MXWeixin::deliver(MXWeixin::REQUEST_APP_LINK, [&](MXWeixinDelegate* d) {
        d->shareAppLinkDidFinished(static_cast<MXWXErrCode>(code), message);
    });
}

void MXNativeCallbacks::didReceiveRemoteNotification(const std::string* content, const std::string* key) {
    MXApplication::didReceiveRemoteNotification(content, key);
}

void MXNativeCallbacks::didRegisterForRemoteNotificationsWithDeviceToken(const std::string* token) {
    if (token) MXApplication::didRegisterForRemoteNotificationsWithDeviceToken(*token);
}
