// The phone library as a phone's Java shell runs it, in a real Java VM: the shell's own classes
// (VexmoorShell, VexmoorRenderer) load libvexmoor.so, this program makes an EGL pbuffer context
// current as the phone's GL view would and calls the classes as the view and the activity do.
// What the library drew through OpenGL ES 2 is read back and compared with the pictures the
// desktop game draws with SDL's software renderer for the same frames of the same input.
#include <gtest/gtest.h>
#include <jni.h>

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JavaVm.h"
#include "engine/backend/headless/EglPbufferContext.h"
#include "engine/io/TemporaryFolder.h"

extern char** environ;

namespace {

constexpr int WIDTH = 480, HEIGHT = 320;
const std::string kPackage = "com/vexmoor/game";

JNIEnv* env = nullptr;

class JavaVM : public ::testing::Environment {
public:
    void SetUp() override {
        env = createJavaVm(std::string(VEXMOOR_PHONE_CLASSES) + ":" + VEXMOOR_PHONE_TEST_CLASSES,
                           VEXMOOR_PHONE_LIBRARIES);
        ASSERT_NE(env, nullptr) << "no Java VM";
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new JavaVM);

// RGBA, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Picture readBack() {
    Picture p;
    p.width = WIDTH;
    p.height = HEIGHT;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(WIDTH) * 4;
    for (int y = 0; y < HEIGHT; ++y)
        std::copy_n(bottomUp.data() + row * (HEIGHT - 1 - y), row, p.rgba.data() + row * y);
    return p;
}

Picture load(const std::string& path) {
    Picture p;
    SDL_Surface* file = IMG_Load(path.c_str());
    if (!file) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(file);
    if (!rgba) return p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y)
        std::copy_n(static_cast<std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(p.width) * 4,
                    p.rgba.data() + static_cast<std::size_t>(y) * p.width * 4);
    SDL_FreeSurface(rgba);
    return p;
}

void save(const Picture& p, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.data()), p.width,
                                                        p.height, 32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

bool near(const Picture& a, std::size_t i, const Picture& b, std::size_t j, int tolerance) {
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(int(a.rgba[i + c]) - int(b.rgba[j + c])) > tolerance) return false;
    return true;
}

// The share of pixels of `a` unlike every pixel around the same place in `b` (the pixel and its
// eight neighbours) by more than the tolerance in some channel. The two rasterisers put the edges
// of a picture drawn at half a pixel a pixel apart (GL filters it, SDL's software renderer takes
// the nearest texel); a picture missing, misplaced or wrongly coloured still counts whole.
double differingShare(const Picture& a, const Picture& b, int tolerance = 40, int reach = 1) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1.0;
    std::size_t differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
            bool matched = false;
            for (int dy = -reach; dy <= reach && !matched; ++dy) {
                for (int dx = -reach; dx <= reach && !matched; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
                    matched = near(a, i, b, (static_cast<std::size_t>(by) * b.width + bx) * 4, tolerance);
                }
            }
            if (!matched) ++differing;
        }
    }
    return static_cast<double>(differing) / (a.rgba.size() / 4);
}

// Two pictures of the same frame may differ in this share of pixels at most.
constexpr double kMaxDifferingShare = 0.01;

// One step of the play: input before a frame, or a picture after it (frames counted from 1).
struct Step {
    enum Kind { DOWN, UP, SHOT } kind;
    int frame;
    float x = 0, y = 0;  // design points, origin lower left
    std::string name;
};

Step input(Step::Kind kind, int frame, float x = 0, float y = 0) {
    return Step{kind, frame, x, y, ""};
}
Step shot(int frame, const std::string& name) {
    return Step{Step::SHOT, frame, 0, 0, name};
}

// Stage 1 in the lobby, its level 2 (the first shows its help), Start in the ranking (first
// play), Start in the shop; the level is pushed at about frame 350; then a throw.
const std::vector<Step> kPlay = {
    // The login's answer (from a worker thread) decides the frame the lobby slides in on, so it is
    // pictured once it has settled.
    shot(88, "lobby"),
    input(Step::DOWN, 90, 110, 158),
    input(Step::UP, 92, 110, 158),
    input(Step::DOWN, 140, 170, 186),
    input(Step::UP, 142, 170, 186),
    input(Step::DOWN, 190, 362, 20),
    input(Step::UP, 192, 362, 20),
    input(Step::DOWN, 240, 362, 31),
    input(Step::UP, 242, 362, 31),
    shot(380, "level"),
    input(Step::DOWN, 400, 330, 180),
    input(Step::UP, 401, 330, 180),
    shot(430, "throw"),
};
// After the play: the context is lost and made again (frame 431), the activity pauses and comes
// back (frame 432), the back key asks the Java shell for its exit confirmation.
constexpr int kLostAfter = 430;
constexpr int kLastFrame = 460;

// A fresh folder, removed afterwards; its files are named path() + "/" + name.
class Folder {
public:
    std::string path() const { return folder_.directory(); }

private:
    engine::TemporaryFolder folder_{"vexmoor-phone"};
};

// The desktop game's run of the same input, drawn by SDL's software renderer; its pictures by name.
std::map<std::string, Picture> referenceRun(const Folder& folder, const std::vector<Step>& steps) {
    std::ofstream script(folder.path() + "/script.txt");
    for (const Step& s : steps) {
        if (s.kind == Step::DOWN) script << s.frame << " down " << s.x << " " << s.y << "\n";
        if (s.kind == Step::UP) script << s.frame << " up " << s.x << " " << s.y << "\n";
        if (s.kind == Step::SHOT) script << s.frame << " shot " << folder.path() << "/" << s.name << ".png\n";
    }
    script.close();
    std::vector<std::string> args = {VEXMOOR_GAME_BINARY,
                                     "--headless",
                                     "--renderer",
                                     "sdl",
                                     "--frames",
                                     std::to_string(kLastFrame),
                                     "--lang",
                                     "en",
                                     "--data-dir",
                                     folder.path() + "/data",
                                     "--resources",
                                     VEXMOOR_RESOURCES,
                                     "--script",
                                     folder.path() + "/script.txt"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Both runs talk to the build's server address (nothing answers there in the tests).
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("VEXMOOR_SERVER=", 0) != 0) environment.push_back(*e);
    environment.push_back(nullptr);
    std::map<std::string, Picture> pictures;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environment.data()) != 0) return pictures;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return pictures;
    for (const Step& s : steps)
        if (s.kind == Step::SHOT) pictures[s.name] = load(folder.path() + "/" + s.name + ".png");
    return pictures;
}

// The shell's Java objects, called as the phone's view and activity call them.
class JavaShell {
public:
    JavaShell(const std::string& resources, const std::string& data) {
        jclass shellClass = env->FindClass((kPackage + "/VexmoorShell").c_str());
        jclass rendererClass = env->FindClass((kPackage + "/VexmoorRenderer").c_str());
        if (!shellClass || !rendererClass) return;
        jstring r = env->NewStringUTF(resources.c_str()), d = env->NewStringUTF(data.c_str()),
                l = env->NewStringUTF("en");
        jobject shell =
            env->NewObject(shellClass,
                           env->GetMethodID(shellClass, "<init>",
                                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                           r, d, l);
        jobject renderer = env->NewObject(
            rendererClass,
            env->GetMethodID(rendererClass, "<init>", ("(L" + kPackage + "/VexmoorShell;)V").c_str()), shell);
        shell_ = env->NewGlobalRef(shell);
        renderer_ = env->NewGlobalRef(renderer);
        touchBegan_ = env->GetMethodID(shellClass, "touchBegan", "(IFF)V");
        touchEnded_ = env->GetMethodID(shellClass, "touchEnded", "(IFF)V");
        keyDown_ = env->GetMethodID(shellClass, "onKeyDown", "(I)Z");
        pause_ = env->GetMethodID(shellClass, "onPause", "()V");
        resume_ = env->GetMethodID(shellClass, "onResume", "()V");
        surfaceCreated_ = env->GetMethodID(rendererClass, "onSurfaceCreated", "(II)V");
        drawFrame_ = env->GetMethodID(rendererClass, "onDrawFrame", "()V");
        for (jobject local :
             {static_cast<jobject>(r), static_cast<jobject>(d), static_cast<jobject>(l), shell, renderer,
              static_cast<jobject>(shellClass), static_cast<jobject>(rendererClass)})
            env->DeleteLocalRef(local);
    }
    ~JavaShell() {
        if (shell_) env->DeleteGlobalRef(shell_);
        if (renderer_) env->DeleteGlobalRef(renderer_);
    }
    bool usable() const { return shell_ && renderer_ && drawFrame_ && !env->ExceptionCheck(); }

    // Positions as the view reports them: pixels from its top left.
    void down(float x, float y) {
        env->CallVoidMethod(shell_, touchBegan_, 0, x, HEIGHT - y);
        checked();
    }
    void up(float x, float y) {
        env->CallVoidMethod(shell_, touchEnded_, 0, x, HEIGHT - y);
        checked();
    }
    bool key(int code) {
        const bool taken = env->CallBooleanMethod(shell_, keyDown_, code) == JNI_TRUE;
        checked();
        return taken;
    }
    bool back() { return key(4); }
    void pause() {
        env->CallVoidMethod(shell_, pause_);
        checked();
    }
    void resume() {
        env->CallVoidMethod(shell_, resume_);
        checked();
    }
    void surfaceCreated() {
        env->CallVoidMethod(renderer_, surfaceCreated_, WIDTH, HEIGHT);
        checked();
    }
    void drawFrame() {
        env->CallVoidMethod(renderer_, drawFrame_);
        checked();
    }

private:
    // A Java exception out of the shell fails the test (and is cleared, so the VM goes on).
    static void checked() {
        if (!env->ExceptionCheck()) return;
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "the Java shell threw";
    }
    jobject shell_ = nullptr, renderer_ = nullptr;
    jmethodID touchBegan_ = nullptr, touchEnded_ = nullptr, keyDown_ = nullptr, pause_ = nullptr,
              resume_ = nullptr, surfaceCreated_ = nullptr, drawFrame_ = nullptr;
};

// The bridge double's record of the calls the game made into Java.
std::string takeBridgeCalls() {
    jclass bridge = env->FindClass((kPackage + "/MXJni").c_str());
    if (!bridge) return "";
    auto calls = static_cast<jstring>(env->CallStaticObjectMethod(
        bridge, env->GetStaticMethodID(bridge, "takeCalls", "()Ljava/lang/String;")));
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        return "";
    }
    const char* chars = calls ? env->GetStringUTFChars(calls, nullptr) : nullptr;
    std::string text = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(calls, chars);
    env->DeleteLocalRef(calls);
    env->DeleteLocalRef(bridge);
    return text;
}

// The double answers as a phone without Facebook, WeChat or device facts, as the desktop does
// without a social profile.
void quietBridge() {
    jclass bridge = env->FindClass((kPackage + "/MXJni").c_str());
    ASSERT_NE(bridge, nullptr) << "the bridge class double is missing";
    env->SetStaticBooleanField(bridge, env->GetStaticFieldID(bridge, "answer", "Z"), JNI_FALSE);
    jstring empty = env->NewStringUTF("");
    env->SetStaticObjectField(bridge, env->GetStaticFieldID(bridge, "text", "Ljava/lang/String;"), empty);
    env->DeleteLocalRef(empty);
    env->DeleteLocalRef(bridge);
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Phone, TheShellPlaysThroughGlesAsTheDesktopDrawsAndSurvivesALostContextPauseAndBack) {
    ASSERT_NE(env, nullptr);
    if (!std::filesystem::exists(std::string(VEXMOOR_RESOURCES) + "/iphone"))
        GTEST_SKIP() << "the generated resources are missing";
    std::string error;
    auto context = engine::EglPbufferContext::create(WIDTH, HEIGHT, &error);
    if (!context) GTEST_SKIP() << error;

    std::vector<Step> steps = kPlay;
    steps.push_back(shot(kLostAfter + 1, "restored"));
    steps.push_back(shot(kLostAfter + 2, "resumed"));
    steps.push_back(shot(kLastFrame, "last"));
    Folder reference;
    std::map<std::string, Picture> expected = referenceRun(reference, steps);
    ASSERT_EQ(expected.size(), 6u) << "the desktop game's reference run failed";

    quietBridge();
    Folder phone;
    JavaShell shell(VEXMOOR_RESOURCES, phone.path() + "/data");
    ASSERT_TRUE(shell.usable());
    const std::string shots = std::string(VEXMOOR_BINARY_DIR) + "/phone-test/shots";
    std::filesystem::create_directories(shots);
    std::map<std::string, Picture> drawn;
    auto compare = [&](const std::string& name) {
        drawn[name] = readBack();
        save(drawn[name], shots + "/" + name + ".png");
        save(expected[name], shots + "/" + name + "-sdl.png");
        const double share = differingShare(drawn[name], expected[name]);
        std::printf("phone: %-8s %.4f of the pixels differ from the SDL software picture\n", name.c_str(),
                    share);
        EXPECT_LE(share, kMaxDifferingShare) << name << " (see " << shots << ")";
    };
    auto inputBefore = [&](int frame) {
        for (const Step& s : steps) {
            if (s.frame != frame) continue;
            if (s.kind == Step::DOWN) shell.down(s.x, s.y);
            if (s.kind == Step::UP) shell.up(s.x, s.y);
        }
    };
    auto shotsAfter = [&](int frame) {
        for (const Step& s : steps)
            if (s.frame == frame && s.kind == Step::SHOT) compare(s.name);
    };

    // The surface exists: the game launches and plays.
    shell.surfaceCreated();
    for (int frame = 1; frame <= kLostAfter; ++frame) {
        inputBefore(frame);
        shell.drawFrame();
        shotsAfter(frame);
    }
    ASSERT_FALSE(env->ExceptionCheck());

    // The context goes (the activity left the screen) and a new one comes: the same picture.
    context.reset();
    context = engine::EglPbufferContext::create(WIDTH, HEIGHT, &error);
    ASSERT_TRUE(context) << error;
    shell.surfaceCreated();
    shell.drawFrame();
    shotsAfter(kLostAfter + 1);

    // In the background no frame runs; back in front the play goes on where it was.
    shell.pause();
    for (int i = 0; i < 20; ++i) shell.drawFrame();
    EXPECT_EQ(differingShare(readBack(), drawn["restored"], 0, 0), 0.0)
        << "a frame was drawn in the background";
    shell.resume();
    shell.drawFrame();
    shotsAfter(kLostAfter + 2);

    for (int frame = kLostAfter + 3; frame <= kLastFrame; ++frame) {
        shell.drawFrame();
        shotsAfter(frame);
    }
    ASSERT_FALSE(env->ExceptionCheck());

    // One launch, however often the surface came: the reminder was scheduled once.
    std::string calls = takeBridgeCalls();
    EXPECT_EQ(count(calls, "setLocalNotification(1,"), 1u) << calls;
    EXPECT_EQ(count(calls, "showExitConfirmDlg()"), 0u) << calls;

    // The back key reaches the level, which asks the shell whether to leave the game; any other
    // key is not the game's.
    EXPECT_TRUE(shell.back());
    EXPECT_FALSE(shell.key(29));
    shell.drawFrame();
    calls = takeBridgeCalls();
    EXPECT_EQ(count(calls, "showExitConfirmDlg()"), 1u) << calls;
}

}  // namespace
