// What the shell was asked for on its command line, kept for the game's launch to read (the
// level to start at once, the server, the language, the social provider file, the folders, the
// seed). The desktop shell fills it before the game starts.
#pragma once

#include <cstdint>
#include <string>

namespace desktop {

struct LaunchOptions {
    bool headless = false;
    bool render = true;
    // Frames to run before exiting; 0 = until the window closes (or the process is interrupted).
    std::uint64_t frames = 0;
    int windowWidth = 480;
    int windowHeight = 320;
    // "gles", "sdl", or empty for the default (see --help).
    std::string renderer;
    std::string screenshotPath;
    std::string dataDir;
    std::string resourcesDir;
    std::string serverUrl;
    // "en", "zh", "ja" or "ko"; empty = the system's language.
    std::string language;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string socialFile;
    std::string scriptFile;
    std::string eventsFile;
    // 1-based stage and level of --level; 0 when not asked for.
    int levelStage = 0;
    int levelIndex = 0;

    bool hasLevel() const { return levelStage > 0 && levelIndex > 0; }
    // --play FILE: a level file tried out, as the editor's Play does.
    std::string playFile;
    // --editor [FILE]: the level editor instead of the lobby, with FILE open when given.
    bool editor = false;
    std::string editorFile;

    // The options of this run (the shell writes them once at start-up).
    static LaunchOptions& shared();
};

}  // namespace desktop
