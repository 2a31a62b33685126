/*
 * Prepares and cleans up one static Java call; the constructor stops at the first missing piece,
 * which leaves method_ null and ready() false.
 */
#include "platform/jni/MXJniCall.h"

#include "platform/jni/MXJniVM.h"

MXJniCall::MXJniCall(const std::string& className, const char* method, const char* signature) {
    env_ = MXJniVM::currentEnv();
    if (!env_) return;
    class_ = env_->FindClass(className.c_str());
    // A failed FindClass leaves an exception pending, and it must be cleared before the next JNI
    // lookup.
    if (MXJniString::clearException(env_) || !class_) {
        class_ = nullptr;
        return;
    }
    method_ = env_->GetStaticMethodID(class_, method, signature);
    if (MXJniString::clearException(env_)) method_ = nullptr;
}

MXJniCall::~MXJniCall() {
    if (!env_) return;
    for (jobject local : locals_) env_->DeleteLocalRef(local);
    if (class_) env_->DeleteLocalRef(class_);
}

jstring MXJniCall::text(const std::string& value) {
    if (!ready()) return nullptr;
    jstring made = MXJniString::toJava(env_, value);
    if (!made) {
        // Tells a failed conversion apart from an intended Java null, so that the call is skipped.
        argumentsReady_ = false;
        return nullptr;
    }
    locals_.push_back(made);
    return made;
}
