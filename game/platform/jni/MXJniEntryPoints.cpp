// The library's JNI entry points: the load entry and the native methods of the Java bridge class,
// exported under the names the JNI rule gives them for that class (VEXMOOR_JNI_CLASS is the
// class's mangled name, set by the build from the Java package setting).
#include <jni.h>

#include <string>
#include <vector>

#include "platform/MXBridge.h"
#include "platform/MXLocalNotificationForwarder.h"
#include "platform/MXNativeCallbacks.h"
#include "platform/jni/MXJniBridge.h"
#include "platform/jni/MXJniFriendReader.h"
#include "platform/jni/MXJniString.h"
#include "platform/jni/MXJniVM.h"

#ifndef VEXMOOR_JNI_CLASS
#error "VEXMOOR_JNI_CLASS (the mangled name of the Java bridge class) must be defined by the build"
#endif

#define MX_JNI_JOIN2(a, b) a##b
// The extra level is needed because ## pastes its operands unexpanded; passing through here first
// expands VEXMOOR_JNI_CLASS. If that is a_b_MXJni, MX_JNI_NATIVE(f) becomes Java_a_b_MXJni_f.
#define MX_JNI_JOIN(a, b) MX_JNI_JOIN2(a, b)
#define MX_JNI_NATIVE(method) MX_JNI_JOIN(MX_JNI_JOIN(Java_, VEXMOOR_JNI_CLASS), MX_JNI_JOIN(_, method))

namespace {

std::string text(JNIEnv* env, jstring value) {
    return MXJniString::fromJava(env, value);
}

// A Java string that may be null, as the game's "text or none".
class OptionalText {
public:
    // Presence is kept apart from the text because fromJava answers an empty text for null too,
    // and the two cases would otherwise look the same.
    OptionalText(JNIEnv* env, jstring value) : present_(value != nullptr) {
        if (present_) value_ = MXJniString::fromJava(env, value);
    }
    // The pointer leads into this object, so it is good only as long as the object lives; a
    // receiver that wants to keep the text must copy it.
    const std::string* get() const { return present_ ? &value_ : nullptr; }

private:
    bool present_;
    std::string value_;
};

}  // namespace

extern "C" {

// The VM runs this while it loads the library. The VM pointer is stored first, because every call
// through the bridge needs it to find its environment.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    MXJniVM::set(vm);
    // Static, because install is given the address and the bridge must outlive this function.
    static MXJniBridge bridge;
    MXBridge::install(&bridge);
    MXLocalNotificationForwarder::install();
    // The VM refuses a library that returns a version it does not support. MXJniVM::currentEnv
    // asks for the same version, so change both together.
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeFbLoginDidFinish)(JNIEnv* env, jclass, jstring uid, jstring name,
                                                             jstring picture, jstring fourth, jstring token,
                                                             jdouble expiration) {
    // Without a delegate the answer is dropped before any string is converted. With one, a null
    // Java string arrives as an empty text, unlike in the entries that use OptionalText.
    if (!MXNativeCallbacks::hasFacebookDelegate()) return;
    MXNativeCallbacks::fbLoginDidFinish(text(env, uid), text(env, name), text(env, picture),
                                        text(env, fourth), text(env, token), expiration);
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeFbLoginDidFailed)(JNIEnv* env, jclass, jstring error) {
    if (!MXNativeCallbacks::hasFacebookDelegate()) return;
    MXNativeCallbacks::fbLoginDidFailed(text(env, error));
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeFbGetFriendsDidFinish)(JNIEnv* env, jclass, jobjectArray friends) {
    if (!MXNativeCallbacks::hasFacebookDelegate()) return;
    std::vector<MXFBFriend> list;
    // Friend objects of an unfit class are reported as a failure, so they cannot be mistaken for a
    // player without friends. This "finish" entry can therefore end in the failure callback.
    if (!MXJniFriendReader::read(env, friends, &list)) {
        MXNativeCallbacks::fbGetFriendsDidFailed(
            "the friend objects have no bInstalled, uid and devices fields");
        return;
    }
    MXNativeCallbacks::fbGetFriendsDidFinish(list);
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeFbGetFriendsDidFailed)(JNIEnv* env, jclass, jstring error) {
    if (!MXNativeCallbacks::hasFacebookDelegate()) return;
    MXNativeCallbacks::fbGetFriendsDidFailed(text(env, error));
}

// The spelling "Requst" is part of the exported symbol. Java finds the method by that name, so it
// can change only together with the Java declaration.
JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeFbSendRequstDidFinish)(JNIEnv* env, jclass, jstring recipients) {
    if (!MXNativeCallbacks::hasFacebookDelegate()) return;
    MXNativeCallbacks::fbSendRequstDidFinish(text(env, recipients));
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeFbSendRequstDidFailed)(JNIEnv* env, jclass, jstring error) {
    if (!MXNativeCallbacks::hasFacebookDelegate()) return;
    MXNativeCallbacks::fbSendRequstDidFailed(text(env, error));
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeDidReceiveFacebookRequestData)(JNIEnv* env, jclass, jstring data) {
    // There is no delegate check here, and null data is passed on as a null pointer instead of
    // being dropped.
    OptionalText value(env, data);
    MXNativeCallbacks::didReceiveFacebookRequestData(value.get());
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeWeixinShareAppLinkDidFinished)(JNIEnv* env, jclass, jint code,
                                                                          jstring message) {
    // Asked before the message is converted; when no result is wanted, both the code and the
    // message are dropped.
    if (!MXNativeCallbacks::wantsWeixinShareResult()) return;
    MXNativeCallbacks::weixinShareAppLinkDidFinished(code, text(env, message));
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeDidReceiveRemoteNotification)(JNIEnv* env, jclass, jstring content,
                                                                         jstring key) {
    // A message without content is dropped, whereas a missing key is passed on as a null pointer.
    if (!content) return;
    // Both locals live until the callback returns, which is as long as the pointers handed to it
    // stay valid.
    OptionalText message(env, content), messageKey(env, key);
    MXNativeCallbacks::didReceiveRemoteNotification(message.get(), messageKey.get());
}

JNIEXPORT void JNICALL MX_JNI_NATIVE(nativeDidRegisterForRemoteNotificationsWithDeviceToken)(JNIEnv* env,
                                                                                             jclass,
                                                                                             jstring token) {
    // A null token still reaches the callback, as a null pointer, so it differs from an empty one.
    OptionalText value(env, token);
    MXNativeCallbacks::didRegisterForRemoteNotificationsWithDeviceToken(value.get());
}

}  // extern "C"
