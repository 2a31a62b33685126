// vexmoor: the desktop game. See --help for the command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "BuildSettings.h"
#include "Editor/CNEditorLevel.h"
#include "Editor/CNEditorProver.h"
#include "GameApp.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopShell.h"
#include "desktop/ShellControl.h"
#include "desktop/InstallLayout.h"
#include "net/BKNetWrapper.h"
#include "platform/desktop/MXDesktopBridge.h"
#include "platform/desktop/MXDesktopPlatform.h"
#include "supports/SHHttpRequest.h"

int main(int argc, char** argv) {
    desktop::LaunchOptions parsed;
    int exitCode = 0;
    if (!desktop::CommandLine::parseMain(argc, argv, VEXMOOR_SERVER_URL,
                                         desktop::InstallLayout::resourcesDir(VEXMOOR_DEFAULT_RESOURCES),
                                         parsed, exitCode))
        return exitCode;

    // The game looks relative names up among its resources; a level file named on the command
    // line is the player's own, from where they stand.
    std::error_code ignored;
    if (!parsed.playFile.empty())
        parsed.playFile = std::filesystem::absolute(parsed.playFile, ignored).string();
    if (!parsed.editorFile.empty())
        parsed.editorFile = std::filesystem::absolute(parsed.editorFile, ignored).string();
    desktop::DesktopShell shell(parsed);
    shell.setHeadlessFrameGate([] {
        // The simulated platform answers and the network transfers finish before the next
        // virtual frame. The wait is bounded per stretch of network activity, not per frame, so
        // a peer that never answers stalls a run once, for at most 10 s; the frames then run on
        // and the game meets the silence as a player would.
        static std::chrono::steady_clock::time_point deadline;
        static bool busy = false;
        if (MXDesktopBridge* bridge = MXDesktopPlatform::installed()) bridge->waitUntilIdle();
        CNEditorProver::finishAll(120);
        if (SHSupports::SHHttpRequest::activeWorkerCount() == 0) {
            busy = false;
            return;
        }
        if (!busy) deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        busy = true;
        while (SHSupports::SHHttpRequest::activeWorkerCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (SHSupports::SHHttpRequest::activeWorkerCount() == 0) busy = false;
    });
    shell.setVisibilityHook([](bool shown) {
        GameApp* app = GameApp::sharedApp();
        if (!app) return;
        if (shown)
            app->applicationWillEnterForeground();
        else
            app->applicationDidEnterBackground();
    });
    int code = shell.run([](std::string* badInput) {
        // The platform services (device facts, notifications, the simulated social provider).
        const desktop::LaunchOptions& options = desktop::LaunchOptions::shared();
        if (!options.serverUrl.empty() && !BKNetWrapper::setBaseURL(options.serverUrl)) {
            *badInput = "--server: '" + options.serverUrl + "' is not an http or https address";
            return false;
        }
        MXDesktopPlatform::Options platform;
        platform.socialFile = options.socialFile;
        platform.dataDir = options.dataDir;
        platform.headless = options.headless;
        platform.leave = [] { desktop::ShellControl::requestQuit(); };
        if (!MXDesktopPlatform::install(platform, badInput)) return false;
        GameApp::setFirstLevel(options.levelStage, options.levelIndex);
        // A level file from the command line is read with the editor's checks first, so a bad
        // one is one clear line rather than a level that cannot be played.
        if (!options.playFile.empty()) {
            CNEditorLevel level;
            std::string why;
            if (!level.load(options.playFile, &why)) {
                *badInput = "--play: " + why;
                return false;
            }
            if (!level.hasCharacter()) {
                *badInput = "--play: " + options.playFile + ": the level has no character";
                return false;
            }
            GameApp::setPracticeFile(options.playFile);
        }
        if (options.editor) GameApp::setEditor(options.editorFile);
        return GameApp::launchOnDesktop();
    });
    MXDesktopPlatform::uninstall();
    // A transfer still on its way (a slow server) keeps a worker inside libcurl and OpenSSL;
    // tearing those libraries down under it at exit could crash. Everything the game keeps is
    // written when it changes, so leaving at once loses nothing.
    if (SHSupports::SHHttpRequest::activeWorkerCount() > 0) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
