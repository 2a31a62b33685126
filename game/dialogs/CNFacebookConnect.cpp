/*
 * Chains login, friend list and upload, starting each step from the answer to the one before. The
 * Facebook callbacks only copy their values and post the real work through relay_, so bindRequest_
 * is filled on the main loop. A failure at any step ends the chain with one call to the listener,
 * if there is one.
 */
#include "dialogs/CNFacebookConnect.h"

#include "engine/io/UserDefault.h"
#include "platform/MXFacebook.h"

CNFacebookConnect::~CNFacebookConnect() {
    // Facebook and the upload interface each hold a bare pointer to this object, so both are
    // cleared before it goes.
    MXFacebook::clearDelegate(this);
    if (upload_) upload_->setDelegate(nullptr);
}

bool CNFacebookConnect::isBound() {
    return engine::UserDefault::getInstance()->getBoolForKey(kFriendListKey, false);
}

void CNFacebookConnect::start() {
    MXFacebook::login(this);
}

std::string CNFacebookConnect::friendIds(const std::vector<MXFBFriend>& friends) {
    std::string ids = "[";
    for (std::size_t i = 0; i < friends.size(); ++i) {
        // The comma goes before every id but the first, so an empty list gives "[]".
        if (i) ids += ",";
        ids += friends[i].uid;
    }
    return ids + "]";
}

void CNFacebookConnect::failOnMainLoop() {
    relay_.post([](CNFacebookConnect* connect) {
        // The listener is read when the posted step runs, so one removed in the meantime is not
        // called.
        if (connect->listener_) connect->listener_->facebookConnectDidFail();
    });
}

void CNFacebookConnect::fbLoginDidFinish(const std::string& uid, const std::string& name,
                                         const std::string& pictureUrl, const std::string&,
                                         const std::string& accessToken, double expirationDate) {
    // Values are captured by copy, because the referenced strings may be gone when the step runs.
    relay_.post([=](CNFacebookConnect* connect) {
        connect->bindRequest_.facebookuid = uid;
        connect->bindRequest_.nickname = name;
        connect->bindRequest_.accesstoken = accessToken;
        connect->bindRequest_.expirationdate = expirationDate;
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        defaults->setStringForKey("SANDBOX_FACEBOOK_NICK", name);
        defaults->setStringForKey("SANDBOX_FACEBOOK_HEADURL", pictureUrl);
        defaults->flush();
        MXFacebook::getFriends(connect);
    });
}

void CNFacebookConnect::fbGetFriendsDidFinish(const std::vector<MXFBFriend>& friends) {
    std::string ids = friendIds(friends);
    relay_.post([ids](CNFacebookConnect* connect) {
        connect->bindRequest_.fillData();
        connect->bindRequest_.fbuids = ids;
        if (!connect->upload_) {
            connect->upload_ = BKInterfaceUpload::create();
            connect->upload_->setDelegate(connect);
        }
        connect->upload_->uploadFacebook(connect->bindRequest_);
    });
}

void CNFacebookConnect::fbLoginDidFailed(const std::string&) {
    failOnMainLoop();
}
void CNFacebookConnect::fbGetFriendsDidFailed(const std::string&) {
    failOnMainLoop();
}

void CNFacebookConnect::uploadFacebookDidFinish(const BKDataRcvBindFacebook& result, BKNetInterface*) {
    if (result.status != 1) {
        if (listener_) listener_->facebookConnectDidFail();
        return;
    }
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // Stored before the listener is told, so isBound() is already true inside
    // facebookConnectDidFinish().
    defaults->setBoolForKey(kFriendListKey, true);
    defaults->flush();
    if (listener_) listener_->facebookConnectDidFinish();
}
