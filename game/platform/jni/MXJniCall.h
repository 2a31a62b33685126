// One call of a static method of the Java bridge class from the calling thread: finds the
// environment, the class and the method, makes the Java strings of the arguments, calls, and
// deletes every local reference it made (the class last) when it goes. Any step that fails, and
// any exception the call throws, leaves the default result; a pending exception is always cleared.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "platform/jni/MXJniString.h"

class MXJniCall {
public:
    MXJniCall(const std::string& className, const char* method, const char* signature);
    ~MXJniCall();
    MXJniCall(const MXJniCall&) = delete;
    MXJniCall& operator=(const MXJniCall&) = delete;

    // Whether the environment, the class and the method were all found.
    bool ready() const { return method_ != nullptr; }

    // Java strings for the arguments, deleted with the call; a null text gives Java null.
    jstring text(const std::string& value);
    jstring optionalText(const std::string* value) { return value ? text(*value) : nullptr; }
    // False when a string argument could not be made.
    bool argumentsReady() const { return argumentsReady_; }

    template <typename... Args>
    void callVoid(Args... args) {
        if (!ready() || !argumentsReady_) return;
        env_->CallStaticVoidMethod(class_, method_, args...);
        MXJniString::clearException(env_);
    }

    template <typename... Args>
    bool callBoolean(Args... args) {
        if (!ready() || !argumentsReady_) return false;
        jboolean result = env_->CallStaticBooleanMethod(class_, method_, args...);
        if (MXJniString::clearException(env_)) return false;
        return result != JNI_FALSE;
    }

    template <typename... Args>
    std::string callString(Args... args) {
        if (!ready() || !argumentsReady_) return "";
        jobject result = env_->CallStaticObjectMethod(class_, method_, args...);
        if (MXJniString::clearException(env_)) return "";
        std::string value = MXJniString::fromJava(env_, static_cast<jstring>(result));
        if (result) env_->DeleteLocalRef(result);
        return value;
    }

private:
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
    std::vector<jobject> locals_;
    bool argumentsReady_ = true;
};
