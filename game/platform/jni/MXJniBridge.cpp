/*
 * Turns each request from the game to the phone into one static Java call. Methods without
 * arguments go through three small helpers that pair the method name with a fixed JNI signature.
 * Methods with arguments build an MXJniCall themselves, convert their strings through it and then
 * make the call. A signature must match the Java declaration exactly, because a mismatch makes the
 * lookup fail and the call then gives its default answer without a word. Only the class name is
 * kept between calls, so class and method are looked up afresh each time.
 */
#include "platform/jni/MXJniBridge.h"

#include "BuildSettings.h"
#include "platform/jni/MXJniCall.h"

namespace {
constexpr const char* kText = "Ljava/lang/String;";
}

// The result goes to FindClass, so the package setting has to be in slash form: "a/b" gives
// "a/b/MXJni".
std::string MXJniBridge::defaultClassName() {
    return std::string(VEXMOOR_JAVA_PACKAGE) + "/MXJni";
}

MXJniBridge::MXJniBridge(std::string className) : className_(std::move(className)) {}

void MXJniBridge::callVoid(const char* method) {
    MXJniCall(className_, method, "()V").callVoid();
}

bool MXJniBridge::callBoolean(const char* method) {
    return MXJniCall(className_, method, "()Z").callBoolean();
}

std::string MXJniBridge::callString(const char* method) {
    // The signature built here is "()Ljava/lang/String;". The temporary string lives until the end
    // of the whole expression, so the pointer from c_str() is still valid while the constructor
    // uses it.
    return MXJniCall(className_, method, (std::string("()") + kText).c_str()).callString();
}

void MXJniBridge::loginFB() {
    callVoid("loginFB");
}
void MXJniBridge::getFriendsFB() {
    callVoid("getFriendsFB");
}
bool MXJniBridge::isSessionOpenFB() {
    return callBoolean("isSessionOpenFB");
}

void MXJniBridge::sendRequestFB(const std::string& a, const std::string& b, const std::string& c,
                                const std::string& message, const std::string& e) {
    // A named object, because the strings made by its text() are passed to its own callVoid and
    // must live until Java returns; its destructor then deletes them.
    MXJniCall call(
        className_, "sendRequestFB",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    // If one of the strings cannot be made, text() marks the call and callVoid does nothing, so
    // Java never gets a request with a part missing.
    call.callVoid(call.text(a), call.text(b), call.text(c), call.text(message), call.text(e));
}

bool MXJniBridge::isInstalledWX() {
    return callBoolean("isInstalledWX");
}
bool MXJniBridge::isTimeLineSupportedWX() {
    return callBoolean("isTimeLineSupportedWX");
}

void MXJniBridge::shareAppLinkWX(const std::string* title, const std::string* description,
                                 const std::string* link, int scene, const std::string* image) {
    MXJniCall call(className_, "shareAppLinkWX",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V");
    // A null pointer reaches Java as null and does not stop the call, while an empty text arrives
    // as an empty Java string.
    call.callVoid(call.optionalText(title), call.optionalText(description), call.optionalText(link),
                  static_cast<jint>(scene), call.optionalText(image));
}

void MXJniBridge::setLocalNotification(int id, const std::string& title, const std::string& text,
                                       int delaySeconds) {
    MXJniCall call(className_, "setLocalNotification", "(ILjava/lang/String;Ljava/lang/String;I)V");
    // The arguments travel as C varargs, which nothing checks against the signature; their order
    // and types must follow "I, String, String, I" by hand.
    call.callVoid(static_cast<jint>(id), call.text(title), call.text(text), static_cast<jint>(delaySeconds));
}

void MXJniBridge::cancelLocalNotification(int id) {
    MXJniCall(className_, "cancelLocalNotification", "(I)V").callVoid(static_cast<jint>(id));
}

void MXJniBridge::openURL(const std::string& url) {
    MXJniCall call(className_, "openURL", "(Ljava/lang/String;)V");
    call.callVoid(call.text(url));
}

std::string MXJniBridge::getAppVersion() {
    return callString("getAppVersion");
}
std::string MXJniBridge::getDeviceID() {
    return callString("getDeviceID");
}
std::string MXJniBridge::getDeviceName() {
    return callString("getDeviceName");
}
std::string MXJniBridge::getDeviceMac() {
    return callString("getDeviceMac");
}
std::string MXJniBridge::getLanguageCode() {
    return callString("getLanguageCode");
}
std::string MXJniBridge::getCountryCode() {
    return callString("getCountryCode");
}

void MXJniBridge::showExitConfirmDlg() {
    callVoid("showExitConfirmDlg");
}

void MXJniBridge::shareByEmailWithFile(const std::string* file, const std::string& subject) {
    // The Java method takes the file alone; the shell composes its own subject.
    (void)subject;
    MXJniCall call(className_, "shareByEmailWithFile", "(Ljava/lang/String;)V");
    call.callVoid(call.optionalText(file));
}
