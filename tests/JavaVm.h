// The Java VM of a JNI test program: one per process, made with the program's class and library
// paths, with JNI misuse (a call with an exception pending, a bad reference) stopping the VM
// instead of passing unnoticed, and the VM's own signal handlers left out (-Xrs).
#pragma once

#include <jni.h>

#include <string>

// The environment of the calling (main) thread; null when the VM could not be made.
inline JNIEnv* createJavaVm(const std::string& classPath, const std::string& libraryPath) {
    std::string classOption = "-Djava.class.path=" + classPath;
    std::string libraryOption = "-Djava.library.path=" + libraryPath;
    JavaVMOption options[] = {{const_cast<char*>(classOption.c_str()), nullptr},
                              {const_cast<char*>(libraryOption.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return env;
}
