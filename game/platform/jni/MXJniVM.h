// The Java VM the library was loaded into, and the environment of the calling thread.
#pragma once

#include <jni.h>

class MXJniVM {
public:
    static void set(JavaVM* vm);
    static JavaVM* get();
    // The calling thread's environment; null when the thread is not attached to the VM (the
    // bridge never attaches a thread of its own accord) or no VM is known.
    static JNIEnv* currentEnv();
};
