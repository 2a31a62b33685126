// The Facebook connection chain every screen with a Facebook button runs: log in, read the
// friends, bind both to the player on the game server, then remember that the friends are bound
// ("SANDBOX_ACQUIRE_FBFRIENDLIST"). Facebook answers on a platform thread; every step after it
// runs on the main loop, and the listener only ever hears from the main loop.
#pragma once

#include <string>
#include <vector>

#include "BKDataSendBindFacebook.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "net/BKInterfaceUpload.h"
#include "net/BKInterfaceUploadDelegate.h"
#include "platform/MXFacebookDelegate.h"
#include "ui/SHMainLoopRelay.h"

class CNFacebookConnectListener {
public:
    virtual ~CNFacebookConnectListener() = default;
    // The friends are bound; the flag is stored.
    virtual void facebookConnectDidFinish() = 0;
    // Login, friend list or binding failed.
    virtual void facebookConnectDidFail() = 0;
};

class CNFacebookConnect : public engine::Ref, public MXFacebookDelegate, public BKInterfaceUploadDelegate {
public:
    static constexpr const char* kFriendListKey = "SANDBOX_ACQUIRE_FBFRIENDLIST";

    explicit CNFacebookConnect(CNFacebookConnectListener* listener) : listener_(listener) {}
    ~CNFacebookConnect() override;

    static bool isBound();
    void start();
    // The owner goes away: nothing is heard any more.
    void setListener(CNFacebookConnectListener* listener) { listener_ = listener; }
    const BKDataSendBindFacebook& getBindRequest() const { return bindRequest_; }
    // "[11,22]": the friends' ids, bare, in the platform's order.
    static std::string friendIds(const std::vector<MXFBFriend>& friends);

    void fbLoginDidFinish(const std::string& uid, const std::string& name, const std::string& pictureUrl,
                          const std::string& fourth, const std::string& accessToken,
                          double expirationDate) override;
    void fbLoginDidFailed(const std::string& error) override;
    void fbGetFriendsDidFinish(const std::vector<MXFBFriend>& friends) override;
    void fbGetFriendsDidFailed(const std::string& error) override;
    void uploadFacebookDidFinish(const BKDataRcvBindFacebook& result, BKNetInterface* interface) override;

private:
    void failOnMainLoop();

    CNFacebookConnectListener* listener_ = nullptr;
    BKDataSendBindFacebook bindRequest_;
    engine::RefPtr<BKInterfaceUpload> upload_;
    SHMainLoopRelay<CNFacebookConnect> relay_{this};
};
