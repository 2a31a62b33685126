// vexmoor-showcase: the desktop shell with the engine's showcase scene instead of the game; the
// same command line as vexmoor. It gives the shell's own tests a scene whose buttons sit at known
// places, and is built with the tests only: a player's build has no use for it.
#include <string>

#include "BuildSettings.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopShell.h"
#include "ShowcaseScene.h"

int main(int argc, char** argv) {
    desktop::LaunchOptions parsed;
    int exitCode = 0;
    if (!desktop::CommandLine::parseMain(argc, argv, VEXMOOR_SERVER_URL, VEXMOOR_DEFAULT_RESOURCES, parsed,
                                         exitCode))
        return exitCode;
    desktop::DesktopShell shell(parsed);
    return shell.run([](std::string*) { return desktop::ShowcaseScene::launch(); });
}
