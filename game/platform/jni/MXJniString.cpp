/*
 * Carries text between Java and C++ by way of UTF-16, and gives the other JNI code one place to
 * clear exceptions.
 */
#include "platform/jni/MXJniString.h"

#include "platform/jni/MXUtf16.h"

bool MXJniString::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jstring MXJniString::toJava(JNIEnv* env, const std::string& text) {
    std::u16string chars = MXUtf16::fromUtf8(text);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
    // The length counts UTF-16 units, not characters, so an emoji outside the basic plane counts
    // as two.
    jstring result =
        env->NewString(reinterpret_cast<const jchar*>(chars.data()), static_cast<jsize>(chars.size()));
    if (clearException(env)) return nullptr;
    return result;
}

std::string MXJniString::fromJava(JNIEnv* env, jstring text) {
    if (!text) return "";
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return "";
    }
    std::string result =
        MXUtf16::toUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length));
    // Each successful GetStringChars needs this release; the result is already a copy of its own.
    env->ReleaseStringChars(text, chars);
    return result;
}
