/*
 * Answers the game's platform calls on the desktop from the settings and the social profile in
 * them. Facebook, WeChat and push answers are posted to a worker, which hands them to
 * MXNativeCallbacks in the order posted, while queries answer directly. Local notifications wait
 * in a list that a repeating scheduler check goes through, showing the due ones in message boxes.
 * Web and mail addresses reach the opener only after a check of their form. The worker's tasks
 * read the same settings as the direct calls, and nothing here changes those after construction.
 */
#include "platform/desktop/MXDesktopBridge.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdio>
#include <cstring>

#include "BuildSettings.h"
#include "engine/backend/EventTrace.h"
#include "engine/core/Clock.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/Scheduler.h"
#include "platform/MXNativeCallbacks.h"
#include "platform/MXWeixinDelegate.h"
#include "supports/SHLanguages.h"

namespace {

// Names the repeating check in the scheduler; scheduling and unscheduling must use the same name
// and target to mean the same entry.
const char* const kNotificationCheck = "MXDesktopBridge::showDueNotifications";

engine::Value text(const std::string& value) {
    return engine::Value(value);
}
engine::Value optionalText(const std::string* value) {
    return value ? engine::Value(*value) : engine::Value();
}

// Percent-encodes everything but unreserved characters and the path separator.
// Percent-encodes all but the unreserved characters and those of `keep`.
std::string percentEncode(const std::string& text, const char* keep) {
    std::string out;
    // Bytes are read as unsigned because isalnum is undefined for negative values, and so that a
    // byte above 127 prints as two hex digits. A space becomes %20, and a two-byte UTF-8 letter
    // becomes two escapes.
    for (unsigned char c : text) {
        // The test of c before strchr matters: strchr also finds the terminating zero, so a zero
        // byte would otherwise count as kept.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (c && std::strchr(keep, c))) {
            out += static_cast<char>(c);
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

}  // namespace

MXDesktopBridge::MXDesktopBridge(Settings settings)
    : settings_(std::move(settings)), opener_(settings_.opener) {
    sessionOpen_ =
        settings_.hasProfile && settings_.profile.hasFacebookAccount && settings_.profile.sessionOpenAtStart;
}

MXDesktopBridge::~MXDesktopBridge() {
    // The scheduled check captures this object, so it has to be gone before the object is.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void MXDesktopBridge::trace(const std::string& method, engine::ValueVector arguments) {
    engine::EventTrace::emit(
        "platform", {{"method", engine::Value(method)}, {"arguments", engine::Value(std::move(arguments))}});
}

// Gives the reason Facebook cannot answer, or an empty text when it can. Callers ask this first,
// so a failure set in the profile counts only when there is an account to fail.
std::string MXDesktopBridge::facebookUnavailable() const {
    if (!settings_.hasProfile) return "Facebook is not available without a social profile (--social)";
    if (!settings_.profile.hasFacebookAccount) return "the social profile has no Facebook account";
    return "";
}

void MXDesktopBridge::loginFB() {
    trace("loginFB");
    worker_.post([this] {
        std::string why = facebookUnavailable();
        if (why.empty()) why = settings_.profile.loginFailure;
        if (!why.empty()) {
            trace("nativeFbLoginDidFailed", {text(why)});
            MXNativeCallbacks::fbLoginDidFailed(why);
            return;
        }
        const MXSocialProfile& p = settings_.profile;
        // Opened before the delegate hears of it, so a request made from inside the result already
        // finds the session open.
        sessionOpen_ = true;
        // The access token is a secret: it never reaches the trace.
        trace("nativeFbLoginDidFinish", {text(p.facebookId), text(p.facebookName)});
        MXNativeCallbacks::fbLoginDidFinish(p.facebookId, p.facebookName, p.facebookPicture, "",
                                            p.facebookAccessToken, p.facebookExpiration);
    });
}

void MXDesktopBridge::getFriendsFB() {
    trace("getFriendsFB");
    worker_.post([this] {
        std::string why = facebookUnavailable();
        // Tested when the task runs, not when the call is made. Friends asked for right after a
        // login therefore succeed if that login did, since its task ran first.
        if (why.empty() && !sessionOpen_) why = "not logged in to Facebook";
        if (why.empty()) why = settings_.profile.friendsFailure;
        if (!why.empty()) {
            trace("nativeFbGetFriendsDidFailed", {text(why)});
            MXNativeCallbacks::fbGetFriendsDidFailed(why);
            return;
        }
        engine::ValueVector ids;
        for (const MXFBFriend& one : settings_.profile.friends) ids.push_back(text(one.uid));
        trace("nativeFbGetFriendsDidFinish", {engine::Value(std::move(ids))});
        MXNativeCallbacks::fbGetFriendsDidFinish(settings_.profile.friends);
    });
}

void MXDesktopBridge::sendRequestFB(const std::string& a, const std::string& b, const std::string& c,
                                    const std::string& message, const std::string& e) {
    trace("sendRequestFB", {text(a), text(b), text(c), text(message), text(e)});
    // Captures none of the request's texts: they are references that may be gone when the task
    // runs, and the answer depends on the profile alone.
    worker_.post([this] {
        std::string why = facebookUnavailable();
        if (why.empty() && !sessionOpen_) why = "not logged in to Facebook";
        if (why.empty()) why = settings_.profile.requestFailure;
        if (!why.empty()) {
            trace("nativeFbSendRequstDidFailed", {text(why)});
            MXNativeCallbacks::fbSendRequstDidFailed(why);
            return;
        }
        trace("nativeFbSendRequstDidFinish", {text(settings_.profile.requestRecipients)});
        MXNativeCallbacks::fbSendRequstDidFinish(settings_.profile.requestRecipients);
    });
}

bool MXDesktopBridge::isInstalledWX() {
    return settings_.hasProfile && settings_.profile.wechatInstalled;
}

bool MXDesktopBridge::isTimeLineSupportedWX() {
    return isInstalledWX() && settings_.profile.wechatTimelineSupported;
}

void MXDesktopBridge::shareAppLinkWX(const std::string* title, const std::string* description,
                                     const std::string* link, int scene, const std::string* image) {
    trace("shareAppLinkWX", {optionalText(title), optionalText(description), optionalText(link),
                             engine::Value(scene), optionalText(image)});
    worker_.post([this] {
        int code = settings_.profile.shareCode;
        std::string message = settings_.profile.shareMessage;
        // Overrides the profile's result, also when there is no profile at all, so the delegate
        // still gets an answer: the unsupported code, -5.
        if (!isInstalledWX()) {
            code = MXWXErrCodeUnsupport;
            message = "WeChat is not installed";
        }
        trace("nativeWeixinShareAppLinkDidFinished", {engine::Value(code), text(message)});
        MXNativeCallbacks::weixinShareAppLinkDidFinished(code, message);
    });
}

void MXDesktopBridge::setLocalNotification(int id, const std::string& title, const std::string& text,
                                           int delaySeconds) {
    trace("setLocalNotification",
          {engine::Value(id), engine::Value(title), engine::Value(text), engine::Value(delaySeconds)});
    // A notification replaces the pending one of its id, as on the phone.
    cancelLocalNotification(id);
    // With the clock at 100 and a delay of 30 the entry is due at 130, and the first check at or
    // after that time shows it.
    notifications_.push_back(
        LocalNotification{id, title, text, delaySeconds, engine::Clock::now() + delaySeconds});
    // Scheduling again only keeps the one check running.
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { showDueNotifications(); }, this,
                                                              1.0f, false, kNotificationCheck);
}

void MXDesktopBridge::showDueNotifications() {
    // Read once, so that the copy and the removal pick the same entries. With a second reading,
    // one falling due in between would be removed without being shown.
    const double now = engine::Clock::now();
    std::vector<LocalNotification> due;
    auto isDue = [now](const LocalNotification& n) { return n.due <= now; };
    std::copy_if(notifications_.begin(), notifications_.end(), std::back_inserter(due), isDue);
    notifications_.erase(std::remove_if(notifications_.begin(), notifications_.end(), isDue),
                         notifications_.end());
    // The due entries have already left the list, so a notification set or cancelled while a box
    // is shown cannot disturb this loop.
    for (const LocalNotification& n : due) {
        trace("localNotificationShown", {engine::Value(n.id), engine::Value(n.text)});
        engine::MessageBox::show(SHLanguages::curLanguages()->valueForString("Notification"), n.text);
    }
    // Tested after the boxes, so an entry added meanwhile keeps the check running.
    if (notifications_.empty())
        engine::Director::getInstance()->getScheduler()->unschedule(kNotificationCheck, this);
}

// An unknown id changes nothing. The check is left scheduled even when the list becomes empty; its
// next run finds nothing and unschedules itself.
void MXDesktopBridge::cancelLocalNotification(int id) {
    auto sameId = [id](const LocalNotification& n) { return n.id == id; };
    notifications_.erase(std::remove_if(notifications_.begin(), notifications_.end(), sameId),
                         notifications_.end());
}

void MXDesktopBridge::openURL(const std::string& url) {
    trace("openURL", {text(url)});
    offer(url, MXDesktopOpener::isWebAddress(url));
}

std::string MXDesktopBridge::getAppVersion() {
    return VEXMOOR_VERSION;
}

std::string MXDesktopBridge::getDeviceName() {
    // A profile with an empty name falls through to the name from the device settings.
    if (settings_.hasProfile && !settings_.profile.deviceName.empty()) return settings_.profile.deviceName;
    return settings_.device.deviceName();
}

std::string MXDesktopBridge::getLanguageCode() {
    return engine::Device::getCurrentLanguage();
}

void MXDesktopBridge::showExitConfirmDlg() {
    ++exitConfirmRequests_;
    trace("showExitConfirmDlg");
    exitDialog_.show();
}

// Subject "Hi there" and file "/tmp/a b.png" add "?subject=Hi%20there&attach=/tmp/a%20b.png" to
// the recipient. Without a subject the separator is still "?" when the file is added, giving
// "?attach=".
std::string MXDesktopBridge::mailAddressFor(const std::string& to, const std::string& subject,
                                            const std::string* file) {
    std::string address = "mailto:" + percentEncode(to, "@+");
    char separator = '?';
    if (!subject.empty()) {
        // The std::string makes this a concatenation; a char plus a plain literal would be pointer
        // arithmetic.
        address += separator + std::string("subject=") + percentEncode(subject, "");
        separator = '&';
    }
    if (file && !file->empty()) address += separator + std::string("attach=") + percentEncode(*file, "/");
    return address;
}

void MXDesktopBridge::shareByEmailWithFile(const std::string* file, const std::string& subject) {
    trace("shareByEmailWithFile", {optionalText(file), text(subject)});
    const std::string address = mailAddressFor(settings_.contactMail, subject, file);
    // The finished address is checked, not its parts, so the configured recipient is covered too.
    offer(address, MXDesktopOpener::isMailAddress(address));
}

// A refused address is neither recorded nor opened, though the callers have already traced the
// request.
void MXDesktopBridge::offer(const std::string& address, bool allowed) {
    if (!allowed) return;
    opened_.push_back(address);
    opener_.open(address);
}

void MXDesktopBridge::deliverPushFromProfile() {
    if (!settings_.hasProfile) return;
    // Token and messages share one task, so no other answer from this worker comes between them;
    // the token goes first, then the messages in profile order.
    worker_.post([this] {
        const MXSocialProfile& p = settings_.profile;
        if (p.hasPushToken) {
            trace("nativeDidRegisterForRemoteNotificationsWithDeviceToken");
            MXNativeCallbacks::didRegisterForRemoteNotificationsWithDeviceToken(&p.pushToken);
        }
        for (const MXSocialProfile::PushMessage& m : p.pushMessages) {
            trace("nativeDidReceiveRemoteNotification",
                  {text(m.content), m.hasKey ? text(m.key) : engine::Value()});
            // A message without a key passes null, which leaves the key out of the posted
            // dictionary instead of storing an empty one.
            MXNativeCallbacks::didReceiveRemoteNotification(&m.content, m.hasKey ? &m.key : nullptr);
        }
    });
}
