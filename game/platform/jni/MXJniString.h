// Java strings to and from the game's UTF-8 texts (through UTF-16, see MXUtf16). Every failure
// clears the pending Java exception and answers as if there were no text.
#pragma once

#include <jni.h>

#include <string>

class MXJniString {
public:
    // A new local reference (the caller deletes it), or null when the VM could not make one.
    static jstring toJava(JNIEnv* env, const std::string& text);
    // The text of a Java string; a null string gives an empty text.
    static std::string fromJava(JNIEnv* env, jstring text);
    // Whether an exception is pending; if so it is cleared.
    static bool clearException(JNIEnv* env);
};
