/*
 * Copies an array of Java friend objects into plain C++ records. The field ids are looked up once,
 * on the first element that is not null, and reused for the rest. Unfit elements later in the
 * array are passed over, but a field missing from that first one fails the whole read.
 */
#include "platform/jni/MXJniFriendReader.h"

#include "platform/jni/MXJniString.h"

namespace {

struct Fields {
    jclass type = nullptr;
    jfieldID installed = nullptr;
    jfieldID uid = nullptr;
    jfieldID devices = nullptr;
};

// The class reference is set even when a field lookup fails, so the caller has to delete it in
// both cases.
bool findFields(JNIEnv* env, jobject element, Fields* fields) {
    fields->type = env->GetObjectClass(element);
    fields->installed = env->GetFieldID(fields->type, "bInstalled", "Z");
    if (MXJniString::clearException(env)) return false;
    fields->uid = env->GetFieldID(fields->type, "uid", "Ljava/lang/String;");
    // Checked after each lookup, because GetFieldID must not be called while an exception is
    // pending.
    if (MXJniString::clearException(env)) return false;
    fields->devices = env->GetFieldID(fields->type, "devices", "Ljava/lang/String;");
    return !MXJniString::clearException(env);
}

std::string readText(JNIEnv* env, jobject element, jfieldID field) {
    auto value = static_cast<jstring>(env->GetObjectField(element, field));
    std::string text = MXJniString::fromJava(env, value);
    if (value) env->DeleteLocalRef(value);
    return text;
}

}  // namespace

bool MXJniFriendReader::read(JNIEnv* env, jobjectArray array, std::vector<MXFBFriend>* friends) {
    friends->clear();
    if (!array) return true;
    const jsize count = env->GetArrayLength(array);
    Fields fields;
    bool ok = true;
    for (jsize i = 0; i < count && ok; ++i) {
        jobject element = env->GetObjectArrayElement(array, i);
        if (MXJniString::clearException(env) || !element) continue;
        // IsInstanceOf also accepts subclasses of the first element's class; they inherit the
        // fields, so the ids fit them.
        if (!fields.type) {
            ok = findFields(env, element, &fields);
        } else if (!env->IsInstanceOf(element, fields.type)) {
            // Field ids of one class must not be used on an object of another.
            env->DeleteLocalRef(element);
            continue;
        }
        if (ok) {
            MXFBFriend one;
            one.installed = env->GetBooleanField(element, fields.installed) != JNI_FALSE;
            one.uid = readText(env, element, fields.uid);
            one.devices = readText(env, element, fields.devices);
            friends->push_back(std::move(one));
        }
        env->DeleteLocalRef(element);
    }
    if (fields.type) env->DeleteLocalRef(fields.type);
    if (!ok) friends->clear();
    return ok;
}
