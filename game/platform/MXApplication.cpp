/*
 * Forwards device queries, local notifications and web addresses to whichever bridge is current at
 * the moment of the call; nothing is cached here. Push messages run the other way: they arrive
 * from the platform side and go out as a notification carrying a dictionary, while a push token
 * goes to a handler held in an atomic pointer.
 */
#include "platform/MXApplication.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/RefPtr.h"
#include "engine/core/Value.h"
#include "engine/runtime/NotificationCenter.h"
#include "platform/MXBridge.h"
#include "platform/MXMessageDictionary.h"

namespace {
std::atomic<MXApplication::TokenHandler> tokenHandler{nullptr};

int wholeSeconds(double delay) {
    // Written as a negated test so that NaN ends here together with zero and negative delays. A
    // delay of 2.9 gives 2 and 0.5 gives 0; the next line caps large values, because converting an
    // out-of-range double to int is undefined.
    if (!(delay > 0)) return 0;
    if (delay >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(delay));
}
}  // namespace

void MXApplication::setLocalNotification(const std::string& text, int id, double delaySeconds, int) {
    MXBridge::current()->setLocalNotification(id, "", text, wholeSeconds(delaySeconds));
}

void MXApplication::cancelLocalNotification(int id) {
    MXBridge::current()->cancelLocalNotification(id);
}
void MXApplication::openURL(const std::string& url, bool) {
    MXBridge::current()->openURL(url);
}
std::string MXApplication::getAppVersion() {
    return MXBridge::current()->getAppVersion();
}
std::string MXApplication::getDeviceID() {
    return MXBridge::current()->getDeviceID();
}
std::string MXApplication::getDeviceName() {
    return MXBridge::current()->getDeviceName();
}
std::string MXApplication::getDeviceMac() {
    return MXBridge::current()->getDeviceMac();
}
std::string MXApplication::getLanguageCode() {
    return MXBridge::current()->getLanguageCode();
}
std::string MXApplication::getCountryCode() {
    return MXBridge::current()->getCountryCode();
}

void MXApplication::didReceiveRemoteNotification(const std::string* content, const std::string* key) {
    if (!content) return;
    engine::ValueMap message;
    if (key) message[NOTIFICATION_KEY] = engine::Value(*key);
    message[NOTIFICATION_CONTENT] = engine::Value(*content);
    engine::RefPtr<MXMessageDictionary> object =
        engine::RefPtr<MXMessageDictionary>::adopt(new MXMessageDictionary(std::move(message)));
    engine::NotificationCenter::getInstance()->postNotification(NOTIFICATION, object.get());
}

void MXApplication::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) {
    // Loaded once, so the test and the call use the same pointer even when another thread changes
    // the handler. A token that arrives while no handler is set is dropped.
    if (TokenHandler handler = tokenHandler.load()) handler(token);
}

void MXApplication::setTokenHandler(TokenHandler handler) {
    tokenHandler.store(handler);
}
