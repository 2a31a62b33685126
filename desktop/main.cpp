// vexmoor: the desktop game. See --help for the command line.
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
    // The first scene of the run; the game's application object takes this place.
    return shell.run([] { return desktop::ShowcaseScene::launch(); });
}
