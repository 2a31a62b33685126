/*
 * Runs the game from checked options to exit code. run first validates the files and folders it
 * was given, then starts SDL, the display backend, sound and event trace, calls the launch
 * function and loops over frames until a limit, a quit request or a signal stops it. In each frame
 * window input comes first, then scripted input, then the director's main loop, then screenshots.
 * Teardown goes in the opposite direction, because the director, the audio engine and the trace
 * hook are shared objects that hold pointers to things owned by run.
 */
#include "desktop/DesktopShell.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "desktop/DesktopEvents.h"
#include "desktop/InputScript.h"
#include "desktop/ScriptPlayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/backend/EventTrace.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/HeadlessGlesBackend.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "desktop/ShellControl.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/InputDelivery.h"

namespace desktop {

namespace {

// The only link between the signal handler and the main loop; run clears it at the start, so an
// earlier interrupt does not end a new run.
std::atomic<bool> interrupted{false};

// Does no more than set the flag, since very little may be done inside a signal handler. The loop
// sees it before its next frame.
extern "C" void onInterrupt(int) {
    interrupted = true;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// On some systems fopen succeeds on a directory in read mode, so a successful open is not enough.
bool isReadableFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return !isDirectory(path);
}

}  // namespace

DesktopShell::DesktopShell(desktop::LaunchOptions options) : options_(std::move(options)) {}

DesktopShell::~DesktopShell() = default;

// Prints the message and returns the code, so callers can write "return fail(...)". A message
// "a\nb\n" is printed as "a b": line breaks turn into spaces and trailing spaces are dropped.
int DesktopShell::fail(int code, const std::string& message) const {
    // One line, whatever the reporting library put into its message.
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::fprintf(stderr, "vexmoor: %s\n", line.c_str());
    return code;
}

bool DesktopShell::deliverInput(engine::DisplayBackend& backend) {
    bool open = true;
    input_.clear();
    backend.pollEvents(input_);
    for (const engine::InputEvent& event : input_) {
        // Events the engine takes are finished here; only the rest are matched against the shell's
        // own kinds. A QUIT does not end the loop, so the events queued behind it are still
        // handled.
        if (engine::InputDelivery::deliver(event)) continue;
        if (event.kind == engine::InputEvent::Kind::QUIT) open = false;
        if (event.kind == engine::InputEvent::Kind::HIDDEN && visibilityHook_) visibilityHook_(false);
        if (event.kind == engine::InputEvent::Kind::SHOWN && visibilityHook_) visibilityHook_(true);
    }
    return open;
}

// Returns null with a reason in *error if no backend can be opened. In a window "gles" tries GL ES
// alone, "sdl" tries SDL's renderer alone, and any other value tries GL ES and then SDL.
std::unique_ptr<engine::DisplayBackend> DesktopShell::openBackend(std::string* error) const {
    const desktop::LaunchOptions& o = options_;
    engine::Director* director = engine::Director::getInstance();
    if (o.headless) {
        director->setWindowSize(o.windowWidth, o.windowHeight);
        // Headless frames are drawn by SDL's software renderer unless GL ES is asked for: it is
        // the reference picture, the same on every machine.
        if (o.render && o.renderer == "gles")
            return engine::HeadlessGlesBackend::create(o.windowWidth, o.windowHeight, error);
        return engine::HeadlessBackend::create(o.windowWidth, o.windowHeight, o.render, error);
    }
    // In a window GL ES is the faster painter; SDL's renderer stands in when it cannot start,
    // unless GL ES was asked for by name.
    std::string glesError;
    // The GL ES failure is kept apart in glesError, so that a successful fallback only prints a
    // note and leaves the caller's error alone.
    std::unique_ptr<engine::SdlWindowBackend> window;
    if (o.renderer != "sdl") {
        window = engine::SdlWindowBackend::create("Vexmoor", o.windowWidth, o.windowHeight,
                                                  engine::PainterKind::GLES, &glesError);
        if (!window && o.renderer == "gles") {
            if (error) *error = glesError + " (try --renderer sdl)";
            return nullptr;
        }
    }
    if (!window) {
        window = engine::SdlWindowBackend::create("Vexmoor", o.windowWidth, o.windowHeight,
                                                  engine::PainterKind::SDL, error);
        if (!window) {
            if (error) *error += " (try --headless)";
            return nullptr;
        }
        if (!glesError.empty())
            std::fprintf(stderr, "vexmoor: note: drawing with SDL's renderer (%s)\n", glesError.c_str());
    }
    // The director learns the size from the window itself, through the same path as a later input
    // event, rather than from the requested numbers.
    engine::InputDelivery::deliver(window->windowSize());
    // Without --frames the run ends when the window closes, after its last frame was shown.
    window->setKeepsLastFrame(!o.screenshotPath.empty() && o.frames == 0);
    return window;
}

int DesktopShell::run(const Launch& launch) {
    const desktop::LaunchOptions& o = options_;
    // Publishes a copy for code that reads the shared options, so it has to happen before the game
    // is launched.
    desktop::LaunchOptions::shared() = o;
    desktop::ShellControl::clear();
    interrupted = false;

    // Check what the command line named before anything starts.
    InputScript script;
    std::string error;
    if (!o.scriptFile.empty() && !script.load(o.scriptFile, &error)) return fail(EXIT_BAD_INPUT, error);
    if (!o.render && script.hasShots())
        return fail(EXIT_BAD_INPUT,
                    "script '" + o.scriptFile + "' takes screenshots, which '--no-render' cannot");
    if (!o.socialFile.empty() && !isReadableFile(o.socialFile))
        return fail(EXIT_BAD_INPUT, "cannot read the social file '" + o.socialFile + "' (--social)");

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!o.dataDir.empty()) {
        // The second check looks at the result on disk, so the path is accepted only if a
        // directory really stands there.
        if (!files->createDirectory(o.dataDir) || !isDirectory(o.dataDir))
            return fail(EXIT_BAD_INPUT, "cannot use the data folder '" + o.dataDir + "' (--data-dir)");
        files->setWritablePath(o.dataDir);
    }
    if (!o.resourcesDir.empty()) files->setResourceRoot(o.resourcesDir);
    files->setResourceDirectory("iphone");
    engine::Device::setCurrentLanguage(o.language);
    engine::Random::shared()->setSeed(o.seed);

    // Declared before the objects that are given its raw pointer, and closed only when run
    // returns.
    std::unique_ptr<engine::EventTrace> trace;
    if (!o.eventsFile.empty()) {
        trace = engine::EventTrace::open(o.eventsFile, &error);
        if (!trace) return fail(EXIT_BAD_INPUT, error + " (--events)");
    }

    // Must come before SDL_Init. The last argument 0 keeps a driver the user has already set in
    // the environment.
    if (o.headless) {
        // Nothing in a headless run may reach for a display or a sound card.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    SDL_SetMainReady();
    // Zero starts no subsystem.
    if (SDL_Init(0) != 0)
        return fail(EXIT_FAILURE_AT_RUN, std::string("cannot start SDL: ") + SDL_GetError());

    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    std::unique_ptr<engine::DisplayBackend> backend = openBackend(&error);
    if (!backend) {
        SDL_Quit();
        return fail(EXIT_FAILURE_AT_RUN, error);
    }
    director->setRenderer(backend->renderer());

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Sound is optional: if the mixer cannot be opened the game goes on with a note, and a
    // headless run does not try.
    if (!o.headless) {
        std::string why;
        if (auto mixer = engine::SdlMixerAudioBackend::open(&why))
            audio->setBackend(std::move(mixer));
        else
            std::fprintf(stderr, "vexmoor: note: playing silently (%s)\n", why.c_str());
    }
    // A name that cannot be resolved is passed on unchanged.
    audio->setPathResolver([files](const std::string& name) {
        std::string full = files->fullPathForFilename(name);
        return full.empty() ? name : full;
    });

    // The constructor records the current thread as the main one, so this must run on the thread
    // that runs the loop below.
    DesktopEvents events(trace.get());
    director->setEventsListener(&events);
    if (trace) {
        engine::EventTrace::install(trace.get());
        audio->setListener(trace.get());
    }
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);

    int code = EXIT_OK;
    ScriptPlayer player(std::move(script));
    // A failed screenshot changes the exit code but does not stop the run, so later frames and
    // shots still happen.
    auto shoot = [&](const std::string& path) {
        std::string why;
        if (!backend->saveScreenshot(path, &why)) {
            std::fprintf(stderr, "vexmoor: %s\n", why.c_str());
            code = EXIT_FAILURE_AT_RUN;
        }
    };

    // Whatever the launch reports is filed under frame 0, as the loop counts from 1.
    if (trace) trace->setFrame(0);
    std::string badInput;
    // A launch that fails with a message counts as bad input, one without a message as a failure
    // at run time. Neither returns here, so the teardown below still happens.
    if (!launch || !launch(&badInput)) {
        code = badInput.empty() ? fail(EXIT_FAILURE_AT_RUN, "the game could not start")
                                : fail(EXIT_BAD_INPUT, badInput);
    } else {
        // Said once the run is under way, so a refused command line stays one line.
        if (!o.resourcesDir.empty() && !isDirectory(o.resourcesDir))
            std::fprintf(stderr, "vexmoor: note: no resources at '%s' yet (--resources)\n",
                         o.resourcesDir.c_str());
        bool finalShotTaken = false;
        for (std::uint64_t frame = 1;; ++frame) {
            if (!deliverInput(*backend) || interrupted || desktop::ShellControl::isQuitRequested()) break;
            if (trace) trace->setFrame(frame);
            if (o.headless && frameGate_) frameGate_();
            // Delivered before mainLoop, so scripted input for frame N takes effect in frame N,
            // and a shot for N shows it.
            player.deliverInput(frame);
            director->mainLoop();
            for (const std::string& shot : player.shotsAfter(frame)) shoot(shot);
            // With --frames 3 the loop runs frames 1, 2 and 3 and leaves before presenting the
            // third; 0 means no limit.
            bool last = o.frames != 0 && frame >= o.frames;
            if (last && !o.screenshotPath.empty()) {
                shoot(o.screenshotPath);
                finalShotTaken = true;
            }
            if (last) break;
            backend->present();
            backend->waitForNextFrame();
        }
        // A run ended some other way still leaves its last picture (the off-screen one stays, a
        // window keeps a copy of what it showed).
        if (!finalShotTaken && !o.screenshotPath.empty()) shoot(o.screenshotPath);
    }

    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // The game's objects go while the engine still stands; the backend after them.
    director->reset();
    // The listener is a local object and the renderer comes from the backend, so both are detached
    // before they are destroyed.
    director->setEventsListener(nullptr);
    director->setRenderer(nullptr);
    audio->reset();
    engine::EventTrace::install(nullptr);
    // The backend has to go before SDL_Quit, since it still uses SDL while it is being destroyed.
    backend.reset();
    SDL_Quit();
    return code;
}

}  // namespace desktop
