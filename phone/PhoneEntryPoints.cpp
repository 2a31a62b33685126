// The native methods of the phone's Java shell classes (VexmoorRenderer and VexmoorShell in the
// game's Java package), exported under the names the JNI rule gives them. The class names come
// mangled from the build (VEXMOOR_RENDERER_CLASS, VEXMOOR_SHELL_CLASS). Every one of them runs on
// the GL thread; see PhoneShell.
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "phone/PhoneShell.h"
#include "platform/jni/MXJniString.h"

#if !defined(VEXMOOR_RENDERER_CLASS) || !defined(VEXMOOR_SHELL_CLASS)
#error \
    "VEXMOOR_RENDERER_CLASS and VEXMOOR_SHELL_CLASS (mangled Java class names) must be defined by the build"
#endif

// The operands of ## are pasted unexpanded, so VX_JOIN adds a level that expands its arguments
// before VX_JOIN2 pastes them. With a class name of com_example_Shell, VX_SHELL(nativeOnPause)
// becomes Java_com_example_Shell_nativeOnPause; a direct paste would leave the macro's own name in
// the symbol and Java would not find the method.
#define VX_JOIN2(a, b) a##b
#define VX_JOIN(a, b) VX_JOIN2(a, b)
#define VX_RENDERER(method) VX_JOIN(VX_JOIN(Java_, VEXMOOR_RENDERER_CLASS), VX_JOIN(_, method))
#define VX_SHELL(method) VX_JOIN(VX_JOIN(Java_, VEXMOOR_SHELL_CLASS), VX_JOIN(_, method))

namespace {

using Kind = engine::InputEvent::Kind;

// Android's key codes.
constexpr jint KEYCODE_BACK = 4;
constexpr jint KEYCODE_MENU = 82;

phone::PhoneShell& shell() {
    return phone::PhoneShell::shared();
}

// Wraps a single pointer as three one-element lists, so it takes the same path as a group. The
// braces matter: {3} is a list holding the id 3, whereas parentheses would make three zeros.
void touchOne(Kind kind, jint id, jfloat x, jfloat y) {
    shell().touch(kind, {static_cast<int>(id)}, {x}, {y});
}

// Arrays of pointers; a null or short array counts as the shortest one given.
void touchMany(JNIEnv* env, Kind kind, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // JNI's GetArrayLength does not accept a null array, so this test has to come first.
    if (!ids || !xs || !ys) return;
    // With 3 ids, 2 xs and 3 ys the count is 2. Taking the shortest length keeps the region copies
    // below within bounds; otherwise they would leave a Java exception pending.
    const jsize count =
        std::min(env->GetArrayLength(ids), std::min(env->GetArrayLength(xs), env->GetArrayLength(ys)));
    if (count <= 0) return;
    std::vector<jint> idValues(static_cast<std::size_t>(count));
    std::vector<float> xValues(static_cast<std::size_t>(count)), yValues(static_cast<std::size_t>(count));
    // The region calls copy into our own buffers, so there are no array elements to release
    // afterwards.
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    shell().touch(kind, std::vector<int>(idValues.begin(), idValues.end()), xValues, yValues);
}

}  // namespace

extern "C" {

// Called for each new GL surface, not just the first; PhoneShell::init tells a launch from a
// rebuilt context by its launched flag.
JNIEXPORT void JNICALL VX_RENDERER(nativeInit)(JNIEnv*, jclass, jint width, jint height) {
    shell().init(width, height);
}

JNIEXPORT void JNICALL VX_RENDERER(nativeRender)(JNIEnv*, jclass) {
    shell().render();
}

JNIEXPORT void JNICALL VX_RENDERER(nativeOnSurfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    shell().resize(width, height);
}

// Has to run before the first nativeInit, since the launch there already relies on the paths and
// language set here.
JNIEXPORT void JNICALL VX_SHELL(nativeOnCreate)(JNIEnv* env, jclass, jstring resources, jstring data,
                                                jstring language) {
    shell().create(MXJniString::fromJava(env, resources), MXJniString::fromJava(env, data),
                   MXJniString::fromJava(env, language));
}

// Only the launch uses this choice, so it too belongs before the first nativeInit.
JNIEXPORT void JNICALL VX_SHELL(nativeSetFirstLevel)(JNIEnv*, jclass, jint stage, jint level) {
    shell().setFirstLevel(stage, level);
}

JNIEXPORT void JNICALL VX_SHELL(nativeTouchesBegin)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touchOne(Kind::TOUCH_BEGAN, id, x, y);
}

JNIEXPORT void JNICALL VX_SHELL(nativeTouchesEnd)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touchOne(Kind::TOUCH_ENDED, id, x, y);
}

JNIEXPORT void JNICALL VX_SHELL(nativeTouchesMove)(JNIEnv* env, jclass, jintArray ids, jfloatArray xs,
                                                   jfloatArray ys) {
    touchMany(env, Kind::TOUCH_MOVED, ids, xs, ys);
}

JNIEXPORT void JNICALL VX_SHELL(nativeTouchesCancel)(JNIEnv* env, jclass, jintArray ids, jfloatArray xs,
                                                     jfloatArray ys) {
    touchMany(env, Kind::TOUCH_CANCELLED, ids, xs, ys);
}

// The result tells the Java caller whether the key was taken: back and menu become input events
// for the game, and other keys are left to the caller.
JNIEXPORT jboolean JNICALL VX_SHELL(nativeKeyDown)(JNIEnv*, jclass, jint keyCode) {
    if (keyCode == KEYCODE_BACK) {
        shell().backKey();
        return JNI_TRUE;
    }
    if (keyCode == KEYCODE_MENU) {
        shell().menuKey();
        return JNI_TRUE;
    }
    return JNI_FALSE;
}

JNIEXPORT void JNICALL VX_SHELL(nativeOnPause)(JNIEnv*, jclass) {
    shell().pause();
}

JNIEXPORT void JNICALL VX_SHELL(nativeOnResume)(JNIEnv*, jclass) {
    shell().resume();
}

}  // extern "C"
