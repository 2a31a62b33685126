/*
 * Turns the program's arguments into LaunchOptions or a single error message. parse fills in the
 * defaults first, then walks the arguments with an OptionReader: flags, --editor, --help and
 * --version are handled in the loop, and options that need a value go through a table of setters
 * that check and store it. Rules that involve several options are tested after the loop, when all
 * of them are known. parseMain wraps this for main(): it collects the environment and the user's
 * folder, prints whatever has to be printed and chooses the exit code.
 */
#include "desktop/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

#include "cli/OptionReader.h"
#include "desktop/DesktopShell.h"
#include "engine/io/FileUtils.h"

namespace desktop {

namespace {

// Accepts plain decimal digits only, because strtoull alone would also take leading spaces and a
// sign. Writes *out only on success.
bool parseUnsigned(const std::string& text, unsigned long long max, unsigned long long* out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so longer text is refused,
    // even if it is padded with zeros.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull reports overflow only through errno, which it leaves alone on success, so an old
    // value has to be cleared first.
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > max) return false;
    *out = v;
    return true;
}

// "AxB" with both parts positive integers up to `max`.
bool parsePair(const std::string& text, char separator, unsigned long long max, int* a, int* b) {
    // Splits at the first separator; a second one ends up in the right-hand part and fails the
    // digit check. "480x320" gives 480 and 320, while "1-1-2" is refused because "1-2" is no
    // number.
    auto at = text.find(separator);
    if (at == std::string::npos) return false;
    unsigned long long x = 0, y = 0;
    if (!parseUnsigned(text.substr(0, at), max, &x) || !parseUnsigned(text.substr(at + 1), max, &y))
        return false;
    // Both numbers are checked before either output is written, so a refused pair leaves *a and *b
    // as they were. The casts to int hold because the callers pass a max of 16384 or 1000.
    if (x == 0 || y == 0) return false;
    *a = static_cast<int>(x);
    *b = static_cast<int>(y);
    return true;
}

// The --level message below spells these two limits out as text, so a change here needs the same
// change there.
constexpr int STAGES = 4;
constexpr int LEVELS_PER_STAGE = 60;
constexpr unsigned long long MAX_WINDOW_SIDE = 16384;

}  // namespace

// The defaults named in this text are plain words, not read from the options, so they have to be
// kept in step by hand.
std::string CommandLine::usage() {
    return "usage: vexmoor [options]\n"
           "  --headless          run without a window\n"
           "  --frames N          run N frames, then exit 0\n"
           "  --no-render         do not draw frames (headless simulation speed)\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --window WxH        window size in points (default 480x320)\n"
           "  --data-dir DIR      user defaults and cache files (default the user's data folder)\n"
           "  --resources DIR     game resources (default the build's generated resources)\n"
           "  --server URL        game server base URL (also environment VEXMOOR_SERVER)\n"
           "  --lang LANG         en, zh, ja or ko (default the system's language)\n"
           "  --seed N            seed of the game's randomness (default 1)\n"
           "  --social FILE       simulated Facebook/WeChat answers\n"
           "  --script FILE       input script: 'F down X Y', 'F move X Y', 'F up X Y', 'F back',\n"
           "                      'F key KEY' (ctrl+z, ctrl+shift+z, delete, left, wheelup, 5, return),\n"
           "                      'F shot FILE' (F frame number, X Y window points from lower left);\n"
           "                      presses are a finger's unless the line ends in 'mouse'\n"
           "                      ('F down X Y mouse'): the aim mark then sits at the pointer\n"
           "  --events FILE       write the event trace (JSON lines)\n"
           "  --level S-L         start level L of stage S at once (1-based; spends a life)\n"
           "  --renderer R        gles (OpenGL ES 2) or sdl (SDL's renderer); default: gles in a\n"
           "                      window when a GL context can be had, sdl headless\n"
           "  --play FILE         play a level file for practice (no life, no score kept)\n"
           "  --editor [FILE]     open the level editor (with FILE, a level file, open)\n"
           "  --version           print the version and exit\n"
           "  --help              show this help\n";
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args,
                                       const std::string& environmentServer, const std::string& defaultServer,
                                       const std::string& defaultResources,
                                       const std::string& defaultDataDir) {
    Result result;
    desktop::LaunchOptions& o = result.options;
    // The environment wins over the built-in server, and a --server option, handled later,
    // replaces both.
    o.serverUrl = environmentServer.empty() ? defaultServer : environmentServer;
    o.resourcesDir = defaultResources;
    o.dataDir = defaultDataDir;

    // Hands back a copy of the result with the error set; options stored before the failure stay
    // in it, so callers must look at the outcome first.
    auto fail = [&result](const std::string& message) {
        result.outcome = Outcome::ERROR;
        result.error = message;
        return result;
    };

    using Setter = std::function<bool(const std::string& value, std::string* why)>;
    // Builds the setter shared by the options that take free text. It keeps a pointer into the
    // local result, so the setters must not outlive this call.
    auto text = [](std::string* field) {
        return Setter([field](const std::string& v, std::string* why) {
            if (v.empty()) {
                *why = "must not be empty";
                return false;
            }
            *field = v;
            return true;
        });
    };
    // Maps an option's name to its setter, which either stores the value and returns true, or puts
    // the reason in *why and returns false. A new option with a required value needs only an entry
    // here and a line in usage().
    const std::map<std::string, Setter> valued = {
        {"--frames",
         [&o](const std::string& v, std::string* why) {
             unsigned long long n = 0;
             // Zero is refused because a frame count of 0 means no limit to the shell's main loop.
             if (!parseUnsigned(v, 1ull << 40, &n) || n == 0) {
                 *why = "must be a positive whole number";
                 return false;
             }
             o.frames = n;
             return true;
         }},
        {"--window",
         [&o](const std::string& v, std::string* why) {
             if (!parsePair(v, 'x', MAX_WINDOW_SIDE, &o.windowWidth, &o.windowHeight)) {
                 *why = "must be WIDTHxHEIGHT, e.g. 480x320";
                 return false;
             }
             return true;
         }},
        {"--lang",
         [&o](const std::string& v, std::string* why) {
             if (v != "en" && v != "zh" && v != "ja" && v != "ko") {
                 *why = "must be en, zh, ja or ko";
                 return false;
             }
             o.language = v;
             return true;
         }},
        {"--seed",
         [&o](const std::string& v, std::string* why) {
             unsigned long long n = 0;
             if (!parseUnsigned(v, ~0ull, &n)) {
                 *why = "must be a whole number";
                 return false;
             }
             // The flag records that a seed was given, which the value alone cannot tell when it
             // equals the default.
             o.seed = n;
             o.seedGiven = true;
             return true;
         }},
        {"--level",
         [&o](const std::string& v, std::string* why) {
             int s = 0, l = 0;
             // The pair is read into locals since it can be well formed and still out of range:
             // "2-61" parses as 2 and 61, then fails because a stage has 60 levels.
             if (!parsePair(v, '-', 1000, &s, &l) || s > STAGES || l > LEVELS_PER_STAGE) {
                 *why = "must be STAGE-LEVEL with stage 1..4 and level 1..60, e.g. 1-1";
                 return false;
             }
             o.levelStage = s;
             o.levelIndex = l;
             return true;
         }},
        {"--renderer",
         [&o](const std::string& v, std::string* why) {
             if (v != "gles" && v != "sdl") {
                 *why = "must be gles or sdl";
                 return false;
             }
             o.renderer = v;
             return true;
         }},
        {"--screenshot", text(&o.screenshotPath)},
        {"--data-dir", text(&o.dataDir)},
        {"--resources", text(&o.resourcesDir)},
        {"--server", text(&o.serverUrl)},
        {"--social", text(&o.socialFile)},
        {"--script", text(&o.scriptFile)},
        {"--events", text(&o.eventsFile)},
        {"--play", text(&o.playFile)},
    };

    cli::OptionReader reader(args);
    while (reader.next()) {
        const std::string& name = reader.name();
        // Help and version return at once, so the arguments after them are not looked at and the
        // combination checks below are skipped.
        if (reader.isHelp()) {
            result.outcome = Outcome::HELP;
            return result;
        }
        if (name == "--version") {
            result.outcome = Outcome::VERSION;
            return result;
        }
        if (name == "--headless" || name == "--no-render") {
            if (!reader.flag()) break;
            if (name == "--headless")
                o.headless = true;
            else
                o.render = false;
            continue;
        }
        if (name == "--editor") {
            // The file is optional: a following word that is no option is it.
            o.editor = true;
            std::string file;
            // Without a file word editorFile keeps its default, and o.editor alone says that the
            // editor was asked for.
            if (reader.optionalValue(&file)) o.editorFile = file;
            continue;
        }
        auto it = valued.find(name);
        if (it == valued.end()) {
            reader.unknown();
            break;
        }
        std::string value;
        if (!reader.value(&value)) break;
        std::string why;
        // The setter knows only what is wrong with the value; the reader gets that reason and the
        // value, and its error is collected after the loop.
        if (!it->second(value, &why)) reader.invalid(why, value);
    }
    if (reader.failed()) return fail(reader.error());

    // Counts how many of the three ways to start were chosen. None or one is fine; --editor
    // together with --level makes 2 and is refused.
    if ((o.editor ? 1 : 0) + (o.playFile.empty() ? 0 : 1) + (o.hasLevel() ? 1 : 0) > 1)
        return fail("options '--level', '--play' and '--editor' exclude each other");
    if (!o.render && !o.screenshotPath.empty())
        return fail("option '--screenshot' cannot be used with '--no-render'");
    // Frames that are never drawn need no window.
    if (!o.render) o.headless = true;
    return result;
}

bool CommandLine::parseMain(int argc, char** argv, const std::string& defaultServer,
                            const std::string& defaultResources, desktop::LaunchOptions& options,
                            int& exitCode) {
    // Skips the program name, which parse does not expect.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* server = std::getenv("VEXMOOR_SERVER");
    // getenv returns null for an unset variable, and a std::string must not be built from null,
    // hence the empty string.
    Result parsed = parse(args, server ? server : "", defaultServer, defaultResources,
                          engine::FileUtils::getInstance()->getWritablePath());
    if (parsed.outcome == Outcome::HELP) {
        std::fputs(usage().c_str(), stdout);
        exitCode = DesktopShell::EXIT_OK;
        return false;
    }
    if (parsed.outcome == Outcome::VERSION) {
        std::printf("vexmoor %s\n", VEXMOOR_VERSION);
        exitCode = DesktopShell::EXIT_OK;
        return false;
    }
    if (parsed.outcome == Outcome::ERROR) {
        std::fprintf(stderr, "vexmoor: %s\n", parsed.error.c_str());
        exitCode = DesktopShell::EXIT_BAD_INPUT;
        return false;
    }
    // Reached only for the RUN outcome: on the other paths the caller's options stay untouched,
    // and here exitCode does.
    options = std::move(parsed.options);
    return true;
}

}  // namespace desktop
