// The desktop's answer to every platform method. Device facts come from the machine, web and mail
// addresses go to the desktop's opener, local notifications and the exit confirmation are kept in
// the game and written to the event trace ("platform" events), and Facebook and WeChat are played
// by a simulated provider from the player's social profile. Asynchronous answers come from a
// worker thread of the backend, as the phone's Java shell answers on its own thread.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Value.h"
#include "platform/MXBridge.h"
#include "platform/desktop/MXCallbackWorker.h"
#include "platform/desktop/MXDesktopDevice.h"
#include "platform/desktop/MXDesktopExitDialog.h"
#include "platform/desktop/MXDesktopOpener.h"
#include "platform/desktop/MXSocialProfile.h"

class MXDesktopBridge : public MXBridge {
public:
    struct Settings {
        MXDesktopDevice device;
        // Without a profile Facebook login fails and WeChat is not installed.
        bool hasProfile = false;
        MXSocialProfile profile;
        // The opener program; empty opens nothing.
        std::string opener = "xdg-open";
        // Where "Contact us" writes to.
        std::string contactMail = VEXMOOR_CONTACT_MAIL;
    };
    struct LocalNotification {
        int id = 0;
        std::string title;
        std::string text;
        int delaySeconds = 0;
        // Clock time at which it is shown.
        double due = 0;
    };

    explicit MXDesktopBridge(Settings settings);
    ~MXDesktopBridge() override;

    void loginFB() override;
    void getFriendsFB() override;
    bool isSessionOpenFB() override { return sessionOpen_.load(); }
    void sendRequestFB(const std::string& a, const std::string& b, const std::string& c,
                       const std::string& message, const std::string& e) override;
    bool isInstalledWX() override;
    bool isTimeLineSupportedWX() override;
    void shareAppLinkWX(const std::string* title, const std::string* description, const std::string* link,
                        int scene, const std::string* image) override;
    void setLocalNotification(int id, const std::string& title, const std::string& text,
                              int delaySeconds) override;
    void cancelLocalNotification(int id) override;
    void openURL(const std::string& url) override;
    std::string getAppVersion() override;
    std::string getDeviceID() override { return settings_.device.deviceId(); }
    std::string getDeviceName() override;
    std::string getDeviceMac() override { return settings_.device.deviceMac(); }
    std::string getLanguageCode() override;
    std::string getCountryCode() override { return settings_.device.countryCode(); }
    // Main thread (the game asks from its back-key handling).
    void showExitConfirmDlg() override;
    void shareByEmailWithFile(const std::string* file, const std::string& subject) override;

    // Shows the notifications that have come due (a message box and a trace event), as the
    // phone shows them while the game runs; checked every second from the main loop.
    void showDueNotifications();

    // The push token and messages of the profile, delivered from the worker.
    void deliverPushFromProfile();

    // What the game asked for (main thread): pending local notifications by id, how often the
    // exit confirmation was asked for, and every address offered to the opener.
    const std::vector<LocalNotification>& localNotifications() const { return notifications_; }
    int exitConfirmRequests() const { return exitConfirmRequests_; }
    MXDesktopExitDialog& exitDialog() { return exitDialog_; }
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    MXDesktopOpener& opener() { return opener_; }

    // Returns once every answer posted so far has been delivered (tests).
    void waitUntilIdle() { worker_.waitUntilIdle(); }
    std::thread::id callbackThread() const { return worker_.threadId(); }

    // The mail composer's address: to `to`, with the subject (percent-encoded) and the file (or none).
    static std::string mailAddressFor(const std::string& to, const std::string& subject,
                                      const std::string* file);

private:
    static void trace(const std::string& method, engine::ValueVector arguments = {});
    std::string facebookUnavailable() const;
    // Hands the address to the opener when it has one of the allowed kinds.
    void offer(const std::string& address, bool allowed);

    Settings settings_;
    std::atomic<bool> sessionOpen_{false};
    std::vector<LocalNotification> notifications_;
    int exitConfirmRequests_ = 0;
    MXDesktopExitDialog exitDialog_;
    std::vector<std::string> opened_;
    MXDesktopOpener opener_;
    // Last: it stops (and no answer runs any more) before the rest goes.
    MXCallbackWorker worker_;
};
