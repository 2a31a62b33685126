// vexmoor-showcase: the desktop shell with the engine's showcase scene instead of the game; the
// same command line as vexmoor. It shows what the engine draws and gives the shell's own tests a
// scene whose buttons sit at known places.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopShell.h"
#include "desktop/ShowcaseScene.h"
#include "engine/io/FileUtils.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const char* server = std::getenv("VEXMOOR_SERVER");
    desktop::CommandLine::Result parsed =
        desktop::CommandLine::parse(args, server ? server : "", VEXMOOR_SERVER_URL, VEXMOOR_DEFAULT_RESOURCES,
                                    engine::FileUtils::getInstance()->getWritablePath());
    if (parsed.outcome == desktop::CommandLine::Outcome::HELP) {
        std::fputs(desktop::CommandLine::usage().c_str(), stdout);
        return desktop::DesktopShell::EXIT_OK;
    }
    if (parsed.outcome == desktop::CommandLine::Outcome::ERROR) {
        std::fprintf(stderr, "vexmoor: %s\n", parsed.error.c_str());
        return desktop::DesktopShell::EXIT_BAD_INPUT;
    }
    desktop::DesktopShell shell(parsed.options);
    return shell.run([](std::string*) { return desktop::ShowcaseScene::launch(); });
}
