// Every platform service goes through one bridge whose methods are the Java bridge class's static
// methods, by name and argument order. Two backends answer it: the JNI backend inside the phone's
// Java shell, and the desktop shell's own. Until a backend is installed every call does nothing
// and every query answers false or an empty text, as when the shell cannot answer.
#pragma once

#include <string>

class MXBridge {
public:
    virtual ~MXBridge() = default;

    // The installed backend (never null: a silent one until another is installed). Not owned.
    static MXBridge* current();
    static void install(MXBridge* bridge);

    // Facebook.
    virtual void loginFB() {}
    virtual void getFriendsFB() {}
    virtual bool isSessionOpenFB() { return false; }
    virtual void sendRequestFB(const std::string& a, const std::string& b, const std::string& c,
                               const std::string& message, const std::string& e) {
        (void)a, (void)b, (void)c, (void)message, (void)e;
    }
    // WeChat. A null text of the Java side is passed as "present = false".
    virtual bool isInstalledWX() { return false; }
    virtual bool isTimeLineSupportedWX() { return false; }
    virtual void shareAppLinkWX(const std::string* title, const std::string* description,
                                const std::string* link, int scene, const std::string* image) {
        (void)title, (void)description, (void)link, (void)scene, (void)image;
    }
    // Notifications and web.
    virtual void setLocalNotification(int id, const std::string& title, const std::string& text,
                                      int delaySeconds) {
        (void)id, (void)title, (void)text, (void)delaySeconds;
    }
    virtual void cancelLocalNotification(int id) { (void)id; }
    virtual void openURL(const std::string& url) { (void)url; }
    // Device and application facts; empty when unknown.
    virtual std::string getAppVersion() { return ""; }
    virtual std::string getDeviceID() { return ""; }
    virtual std::string getDeviceName() { return ""; }
    virtual std::string getDeviceMac() { return ""; }
    virtual std::string getLanguageCode() { return ""; }
    virtual std::string getCountryCode() { return ""; }
    // Sharers. A null file is passed as "present = false". The subject is what the game composed;
    // a backend whose platform method takes only the file leaves it out.
    virtual void showExitConfirmDlg() {}
    virtual void shareByEmailWithFile(const std::string* file, const std::string& subject) {
        (void)file;
        (void)subject;
    }
};
