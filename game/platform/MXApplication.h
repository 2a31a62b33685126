// Device and application services: facts about the device and the game, local notifications,
// opening a web address, and the entry points of push messages and the push token.
#pragma once

#include <string>

class MXApplication {
public:
    static constexpr const char* NOTIFICATION = "MXAPPLICATION_NOTIFICATION";
    static constexpr const char* NOTIFICATION_CONTENT = "MXAPPLICATION_NOTIFICATION_CONTENT";
    static constexpr const char* NOTIFICATION_KEY = "MXAPPLICATION_NOTIFICATION_KEY";

    // The delay is truncated to whole seconds; the repeat flag is not passed on.
    static void setLocalNotification(const std::string& text, int id, double delaySeconds, int repeat);
    static void cancelLocalNotification(int id);
    static void openURL(const std::string& url, bool flag);
    static std::string getAppVersion();
    static std::string getDeviceID();
    static std::string getDeviceName();
    static std::string getDeviceMac();
    static std::string getLanguageCode();
    static std::string getCountryCode();
    // Posts "MXAPPLICATION_NOTIFICATION" with the content (and the key when there is one); a
    // missing content is ignored. Runs on the caller's thread.
    static void didReceiveRemoteNotification(const std::string* content, const std::string* key);
    // Keeps the token for the upload the main loop makes (hook installed by the online layer).
    static void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token);
    using TokenHandler = void (*)(const std::string& token);
    static void setTokenHandler(TokenHandler handler);
};
