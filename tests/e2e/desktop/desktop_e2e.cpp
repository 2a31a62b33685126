// `vexmoor` as people and tools run it: headless screenshots, input scripts, the event trace,
// command-line mistakes, and a real window under Xvfb. The shell's own behaviour is checked on
// `vexmoor-showcase` (the same shell with a scene whose buttons sit at known places); the game's
// binary gets the smoke runs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/TemporaryFolder.h"

// POSIX leaves this declaration to the program. run() copies the list from here to build the
// child's environment and leaves the test's own environment unchanged.
extern char** environ;

namespace {

const std::string VEXMOOR = std::string(VEXMOOR_BINARY_DIR) + "/desktop/vexmoor";
const std::string SHOWCASE = std::string(VEXMOOR_BINARY_DIR) + "/tests/vexmoor-showcase";

// code stays -1 when the program could not be started, and is 128 plus the signal number when a
// signal ended it, so neither case can be mistaken for an exit code of 0 or 2.
struct Outcome {
    int code = -1;
    std::string err;
};

// A file that cannot be opened reads as an empty string, not as an error, so a caller that needs
// the file has to check for text it expects in it.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test its own temporary folder, where the program's data, scripts, traces, pictures
// and captured stderr go. Tests therefore share no files, but several runs inside one test do
// share the data directory and overwrite the same stderr.txt.
class DesktopE2E : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("vexmoor-desktop");
        // A fatal assertion ends SetUp here, and GoogleTest then skips the test body, so no test
        // runs with an empty dir_.
        ASSERT_TRUE(folder_->isMade());
        dir_ = folder_->directory();
    }
    void TearDown() override { folder_.reset(); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    // Runs the program without a shell; stderr is kept, stdout dropped.
    Outcome run(const std::string& program, std::vector<std::string> args, bool searchPath = false,
                const std::vector<std::string>& extraEnv = {}) const {
        // argv points into the strings of args, so the pointers are taken only after the program's
        // name has been inserted at the front; an insert can move the strings. The name becomes
        // argv[0], and the list ends with the null pointer that posix_spawn requires.
        std::vector<char*> argv;
        args.insert(args.begin(), program);
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            // Dropping these keeps the outcome independent of the display and settings of whoever
            // runs the tests. A child sees a DISPLAY only if something between it and the test
            // sets one, as xvfb-run does.
            if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_", 0) == 0 ||
                entry.rfind("VEXMOOR_", 0) == 0)
                continue;
            bool replaced = false;
            for (const std::string& e : extraEnv)
                if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) replaced = true;
            if (replaced) continue;
            env.push_back(entry);
        }
        // The SDL_ filter above has removed any inherited driver choice, so this is the only one,
        // and no sound device is needed.
        env.push_back("SDL_AUDIODRIVER=dummy");
        for (const std::string& e : extraEnv) env.push_back(e);
        std::vector<char*> envp;
        // As with argv, the pointers are taken once env has reached its final size, since
        // push_back can move the strings.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        std::string errPath = path("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // O_TRUNC empties the file on each run, so a second run in the same test does not see the
        // first one's messages.
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        // posix_spawnp looks a bare name such as xvfb-run up in PATH; posix_spawn takes the path
        // exactly as given, which suits the two built programs.
        int spawned = searchPath
                          ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data())
                          : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Outcome out;
        if (spawned != 0) return out;
        int status = 0;
        // Waits for the child to end before stderr is read, so the text read back includes its
        // last message.
        waitpid(pid, &status, 0);
        // Follows the shell's convention: a child ended by signal 11 gives 128 + 11 = 139.
        out.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        out.err = readAll(errPath);
        return out;
    }
    Outcome vexmoor(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--data-dir", path("data")});
        return run(VEXMOOR, args);
    }
    Outcome showcase(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--data-dir", path("data")});
        return run(SHOWCASE, args);
    }

    // Stays 0 x 0 with no colours when the file cannot be loaded, so a missing screenshot fails
    // the size checks instead of crashing the test.
    struct Picture {
        int w = 0, h = 0;
        std::size_t colours = 0;
    };
    static Picture picture(const std::string& file) {
        Picture p;
        SDL_Surface* read = IMG_Load(file.c_str());
        if (!read) return p;
        // Converts to four bytes per pixel whatever format the file was loaded in, which the x * 4
        // step and the 32-bit read below depend on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
        p.w = rgba->w;
        p.h = rgba->h;
        std::set<std::uint32_t> seen;
        // Samples every second pixel in both directions, which is 240 x 160 = 38400 pixels of a
        // 480 x 320 picture. That is plenty to tell a drawn scene from a flat one, but colours is
        // not an exact count.
        for (int y = 0; y < rgba->h; y += 2)
            for (int x = 0; x < rgba->w; x += 2) {
                std::uint32_t v;
                // Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes. memcpy
                // reads the pixel without relying on its alignment.
                std::memcpy(&v, static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
                seen.insert(v);
            }
        p.colours = seen.size();
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(read);
        return p;
    }

    // An optional lets SetUp make the folder and TearDown release it at fixed moments rather than
    // with the fixture's constructor and destructor.
    std::optional<engine::TemporaryFolder> folder_;
    std::string dir_;
};

TEST_F(DesktopE2E, HeadlessRunWritesTheLastFrameWithoutADisplay) {
    Outcome out = showcase({"--headless", "--frames", "120", "--screenshot", path("out.png")});
    ASSERT_EQ(out.code, 0) << out.err;
    Picture p = picture(path("out.png"));
    EXPECT_EQ(p.w, 480);
    EXPECT_EQ(p.h, 320);
    // A drawn scene, not a cleared screen.
    EXPECT_GT(p.colours, 200u);

    // Two frames are enough here, because only the picture's width is checked, not what is drawn
    // in it.
    out = showcase({"--headless", "--frames", "2", "--window", "640x320", "--screenshot", path("wide.png")});
    ASSERT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(picture(path("wide.png")).w, 640);
}

TEST_F(DesktopE2E, TheGameRunsHeadlessAndDrawsItsFirstScene) {
    Outcome out = vexmoor(
        {"--headless", "--frames", "120", "--screenshot", path("game.png"), "--events", path("game.jsonl")});
    ASSERT_EQ(out.code, 0) << out.err;
    Picture p = picture(path("game.png"));
    EXPECT_EQ(p.w, 480);
    EXPECT_EQ(p.h, 320);
    EXPECT_GT(p.colours, 50u);
    EXPECT_NE(readAll(path("game.jsonl")).find("\"type\":\"scene\""), std::string::npos);
}

TEST_F(DesktopE2E, AClickedMenuItemShowsUpInTheEventTrace) {
    // The showcase's "Sound" and "Hello" buttons, in window points of a 480 x 320 window.
    std::string script = write("clicks.txt",
                               "# press and release on Sound, then on Hello\n"
                               "5 down 430 28\n"
                               "6 up 430 28\n"
                               "10 down 338 28\n"
                               "11 up 338 28\n"
                               "12 shot " +
                                   path("after.png") + "\n");
    // Twenty frames run past the last scripted step at frame 12. The x values in the script follow
    // from the scene's constants: 480 - 50 = 430 for Sound and 430 - 92 = 338 for Hello.
    Outcome out =
        showcase({"--headless", "--frames", "20", "--script", script, "--events", path("trace.jsonl")});
    ASSERT_EQ(out.code, 0) << out.err;
    std::istringstream trace(readAll(path("trace.jsonl")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(line);
    // Fatal, because the checks below index up to lines[3].
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"frame\":1,\"type\":\"scene\",\"name\":\"Showcase\"}");
    // The sound falls on frame 6, where the button is released, and not on frame 5, where it is
    // pressed. Hello does the same on frame 11, with its sound traced before its message box
    // because its callback plays the effect first.
    EXPECT_EQ(lines[1], "{\"frame\":6,\"type\":\"sound\",\"name\":\"anniujihuo2.wav\"}");
    EXPECT_EQ(lines[2], "{\"frame\":11,\"type\":\"sound\",\"name\":\"anniujihuo2.wav\"}");
    EXPECT_EQ(lines[3],
              "{\"frame\":11,\"type\":\"message_box\",\"title\":\"Vexmoor\",\"text\":\"Hello from the "
              "showcase!\"}");
    EXPECT_EQ(picture(path("after.png")).w, 480);

    // A press released beside the button plays nothing.
    script = write("miss.txt", "5 down 430 28\n6 move 300 200\n7 up 300 200\n");
    out = showcase(
        {"--headless", "--no-render", "--frames", "10", "--script", script, "--events", path("miss.jsonl")});
    ASSERT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(readAll(path("miss.jsonl")).find("\"sound\""), std::string::npos);
}

TEST_F(DesktopE2E, MistakesStopWithOneLineAndExitTwo) {
    // One command line that must be refused, and the text that its message has to contain so the
    // user can tell what to correct.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    std::string badScript = write("bad.txt", "1 down 10 10\n2 jump 10 10\n");
    // The expected complaint is about --no-render: a script that asks for a screenshot cannot be
    // combined with a run that draws nothing.
    std::string shots = write("shots.txt", "3 shot x.png\n");
    std::string badSocial = write("bad-social.json", "{not json");
    const Case cases[] = {
        {{"--headless", "--fullscreen"}, "--fullscreen"},
        {{"--headless", "--frames", "ten"}, "--frames"},
        {{"--headless", "--window", "big"}, "--window"},
        {{"--headless", "--script", badScript}, "line 2"},
        {{"--headless", "--script", path("missing.txt")}, "missing.txt"},
        {{"--no-render", "--script", shots}, "--no-render"},
        {{"--headless", "--social", path("none.json")}, "--social"},
        {{"--headless", "--social", badSocial}, "bad-social.json"},
        {{"--headless", "--events", path("no/such/dir/t.jsonl")}, "--events"},
    };
    for (const Case& c : cases) {
        Outcome out = vexmoor(c.args);
        EXPECT_EQ(out.code, 2) << c.mentions << ": " << out.err;
        EXPECT_NE(out.err.find(c.mentions), std::string::npos) << out.err;
        // The first newline must also be the last character, which means exactly one line. Empty
        // output would pass this check too, since npos equals 0 - 1 in size_t; the search for
        // c.mentions above rules that out.
        EXPECT_EQ(out.err.find('\n'), out.err.size() - 1) << out.err;
    }
    Outcome help = vexmoor({"--help"});
    EXPECT_EQ(help.code, 0);
}

TEST_F(DesktopE2E, NoRenderRunsHeadlessFramesAndExits) {
    // --headless is not passed and run() has removed DISPLAY, so --no-render has to be enough by
    // itself to run 300 frames and exit.
    Outcome out = vexmoor({"--no-render", "--frames", "300", "--seed", "9", "--lang", "zh"});
    EXPECT_EQ(out.code, 0) << out.err;
}

// The X11 client libraries SDL loads for a window leak a few bytes and are unloaded at exit, so
// the leak checker of a sanitizer build cannot even name them; windowed runs skip leak checking
// (every headless run above keeps it).
std::vector<std::string> windowLeakOptions() {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    // Sanitizer options are separated by colons and a later one overrides an earlier one, so the
    // addition goes last: "verbosity=1" becomes "verbosity=1:detect_leaks=0". An unset or empty
    // variable is tested for, so the result has no leading colon.
    std::string options = lsan && *lsan ? std::string(lsan) + ":detect_leaks=0" : "detect_leaks=0";
    return {"LSAN_OPTIONS=" + options};
}

TEST_F(DesktopE2E, WindowedSmokeUnderXvfb) {
    if (::access("/usr/bin/xvfb-run", X_OK) != 0)
        GTEST_SKIP() << "Xvfb (xvfb-run) is not installed; windowed smoke test skipped";
    // The window's default painter (GL ES) and each painter by name.
    for (std::vector<std::string> painter :
         {std::vector<std::string>{}, {"--renderer", "gles"}, {"--renderer", "sdl"}}) {
        // Names the output files default, gles and sdl, so no run can be judged by a picture or
        // trace left by the one before.
        const std::string name = painter.empty() ? "default" : painter[1];
        // With -a, xvfb-run picks a free display number, and -s passes on the server's screen
        // setting. The data directory is given by hand because this test calls run() directly
        // instead of vexmoor().
        std::vector<std::string> args = {"-a",
                                         "-s",
                                         "-screen 0 800x600x24",
                                         VEXMOOR,
                                         "--data-dir",
                                         path("data"),
                                         "--frames",
                                         "60",
                                         "--screenshot",
                                         path(name + ".png"),
                                         "--events",
                                         path(name + ".jsonl")};
        // The painter's flags have to follow VEXMOOR; ahead of it, xvfb-run would take them as its
        // own options.
        args.insert(args.end(), painter.begin(), painter.end());
        Outcome out = run("xvfb-run", args, true, windowLeakOptions());
        ASSERT_EQ(out.code, 0) << name << ": " << out.err;
        Picture p = picture(path(name + ".png"));
        EXPECT_EQ(p.w, 480) << name;
        EXPECT_EQ(p.h, 320) << name;
        EXPECT_GT(p.colours, 200u) << name;
        EXPECT_NE(readAll(path(name + ".jsonl")).find("\"scene\""), std::string::npos) << name;
    }
}

TEST_F(DesktopE2E, HeadlessGlesDrawsOffScreen) {
    Outcome out =
        vexmoor({"--headless", "--renderer", "gles", "--frames", "120", "--screenshot", path("gles.png")});
    // Only a machine without a GL ES context skips the test; a failure with another message goes
    // on to the assertion below.
    if (out.code != 0 && out.err.find("no OpenGL ES 2 context") != std::string::npos) GTEST_SKIP() << out.err;
    ASSERT_EQ(out.code, 0) << out.err;
    Picture p = picture(path("gles.png"));
    EXPECT_EQ(p.w, 480);
    EXPECT_EQ(p.h, 320);
    EXPECT_GT(p.colours, 50u);
}

}  // namespace
