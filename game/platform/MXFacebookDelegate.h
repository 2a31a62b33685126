// Receives the results of Facebook operations. Every result may arrive on a platform thread, not
// the main loop: implementations store what they need and hand visible work to
// `engine::Director::runOnMainThread`. A screen that goes away calls
// `MXFacebook::clearDelegate(this)` first.
#pragma once

#include <string>
#include <vector>

#include "platform/MXFBFriend.h"

class MXFacebookDelegate {
public:
    virtual ~MXFacebookDelegate() = default;

    // The text is the platform's answer: the recipients of the request.
    virtual void fbSendRequstDidFinish(const std::string& recipients) { (void)recipients; }
    virtual void fbSendRequstDidFailed(const std::string& error) { (void)error; }
    virtual void fbGetFriendsDidFailed(const std::string& error) { (void)error; }
    // The friends in the platform's order.
    virtual void fbGetFriendsDidFinish(const std::vector<MXFBFriend>& friends) { (void)friends; }
    virtual void fbLoginDidFailed(const std::string& error) { (void)error; }
    // The fourth text is reported by the platform but has no use in the game.
    virtual void fbLoginDidFinish(const std::string& uid, const std::string& name,
                                  const std::string& pictureUrl, const std::string& fourth,
                                  const std::string& accessToken, double expirationDate) {
        (void)uid, (void)name, (void)pictureUrl, (void)fourth, (void)accessToken, (void)expirationDate;
    }
};
