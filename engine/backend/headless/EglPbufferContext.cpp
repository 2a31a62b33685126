/*
 * Sets up an OpenGL ES 2 context that draws into an off-screen pbuffer through Mesa's surfaceless
 * platform, so no window or display server is needed. create goes step by step through display,
 * config, surface and context, storing each handle in the object as soon as it exists, so that a
 * failure at any later step lets the destructor release it. On success the context is already
 * current on the calling thread.
 */
#include "engine/backend/headless/EglPbufferContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Call it straight after the failing EGL function: eglGetError reports on the latest EGL call of
// this thread, and reading it resets it.
std::string eglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string("no OpenGL ES 2 context: ") + what + " failed (EGL error " + code + ")";
}

bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    // Only whole words count. Looking for EGL_a in "EGL_a_b EGL_a", the first hit is followed by
    // an underscore and refused, the second ends the list and matches. Testing for the list's
    // start first avoids reading the byte before it.
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<EglPbufferContext> EglPbufferContext::create(int width, int height, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("no OpenGL ES 2 context: the surface needs a positive size");
    // Without a display this asks for the client extensions; EGL versions lacking them return
    // null, which hasExtension treats as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return fail("no OpenGL ES 2 context: EGL has no surfaceless platform (Mesa's EGL is missing)");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("no OpenGL ES 2 context: EGL has no eglGetPlatformDisplayEXT");

    std::unique_ptr<EglPbufferContext> result(new EglPbufferContext());
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail(eglFailure("eglGetPlatformDisplayEXT"));
    if (!eglInitialize(display, nullptr, nullptr)) return fail(eglFailure("eglInitialize"));
    // Stored only once initialisation has succeeded, as the destructor takes a set display_ to
    // mean there may be handles to release.
    result->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglFailure("eglBindAPI"));

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // No matching config is not an EGL error, so the count must be checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found < 1)
        return fail(eglFailure("eglChooseConfig"));
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    result->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (result->surface_ == EGL_NO_SURFACE) return fail(eglFailure("eglCreatePbufferSurface"));
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    result->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (result->context_ == EGL_NO_CONTEXT) return fail(eglFailure("eglCreateContext"));
    result->width_ = width;
    result->height_ = height;
    if (!result->makeCurrent()) return fail(eglFailure("eglMakeCurrent"));
    return result;
}

EglPbufferContext::~EglPbufferContext() {
    if (!display_) return;
    // EGL puts off destroying a context while it is current, so it is released first. A different
    // context that is current here is left alone.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    // The display stays initialised: another context of this process may still live on it.
}

// A context is current per thread, so call this on the thread that will issue the GL calls.
bool EglPbufferContext::makeCurrent() {
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

std::string EglPbufferContext::rendererName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace engine
