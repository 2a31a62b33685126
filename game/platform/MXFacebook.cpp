/*
 * Passes Facebook operations to the current bridge and keeps the delegate for their results in one
 * process-wide slot. Each operation overwrites the slot, so an answer still on its way from an
 * earlier operation goes to the newest delegate.
 */
#include "platform/MXFacebook.h"

#include "engine/core/AutoreleaseScope.h"
#include "engine/core/ValueObject.h"
#include "engine/runtime/NotificationCenter.h"
#include "platform/MXBridge.h"

MXDelegateSlot<MXFacebookDelegate>& MXFacebook::slot() {
    static MXDelegateSlot<MXFacebookDelegate> registered;
    return registered;
}

void MXFacebook::login(MXFacebookDelegate* delegate) {
    // Registered before the bridge is called: the answer may come from another thread before the
    // call returns, and would otherwise reach the previous delegate or none.
    slot().set(delegate);
    MXBridge::current()->loginFB();
}

void MXFacebook::getFriends(MXFacebookDelegate* delegate) {
    slot().set(delegate);
    MXBridge::current()->getFriendsFB();
}

void MXFacebook::sendRequest(const std::string& a, const std::string& b, const std::string& c,
                             const std::string& message, const std::string& e, MXFacebookDelegate* delegate) {
    slot().set(delegate);
    MXBridge::current()->sendRequestFB(a, b, c, message, e);
}

bool MXFacebook::isSessionOpen() {
    return MXBridge::current()->isSessionOpenFB();
}

void MXFacebook::handleRequestData(const std::string& text) {
    if (text.empty()) return;
    // Called on a platform thread: the string object must not wait for the main thread's drain.
    engine::AutoreleaseScope scope;
    engine::NotificationCenter::getInstance()->postNotification(
        NOTIFICATION_REQUEST, engine::ValueObject::create(engine::Value(text)));
}

void MXFacebook::clearDelegate(MXFacebookDelegate* expected) {
    slot().clear(expected);
}

MXFacebookDelegate* MXFacebook::registeredDelegate() {
    return slot().get();
}
