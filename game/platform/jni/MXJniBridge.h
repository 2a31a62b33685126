// The bridge inside the phone's Java shell: every method is a call of the static method of the
// same name of the Java bridge class ("<package>/MXJni"), made on the calling thread. A thread
// without a Java environment, a missing class or method, or a Java exception gives the default
// answer (nothing, false, an empty text).
#pragma once

#include <string>

#include "platform/MXBridge.h"

class MXJniBridge : public MXBridge {
public:
    // The bridge class named by the Java package setting.
    static std::string defaultClassName();

    explicit MXJniBridge(std::string className = defaultClassName());
    const std::string& className() const { return className_; }

    void loginFB() override;
    void getFriendsFB() override;
    bool isSessionOpenFB() override;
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
    std::string getDeviceID() override;
    std::string getDeviceName() override;
    std::string getDeviceMac() override;
    std::string getLanguageCode() override;
    std::string getCountryCode() override;
    void showExitConfirmDlg() override;
    void shareByEmailWithFile(const std::string* file, const std::string& subject) override;

private:
    void callVoid(const char* method);
    bool callBoolean(const char* method);
    std::string callString(const char* method);

    std::string className_;
};
