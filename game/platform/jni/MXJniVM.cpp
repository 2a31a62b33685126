/*
 * Keeps the VM pointer in an atomic, so that one thread can set it and any other can read it.
 */
#include "platform/jni/MXJniVM.h"

#include <atomic>

namespace {
std::atomic<JavaVM*> stored{nullptr};
}

void MXJniVM::set(JavaVM* vm) {
    stored.store(vm);
}

JavaVM* MXJniVM::get() {
    return stored.load();
}

JNIEnv* MXJniVM::currentEnv() {
    JavaVM* vm = stored.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}
