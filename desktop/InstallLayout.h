#pragma once

#include <string>

namespace desktop {

// Where an installed game finds its data: the folder share/vexmoor beside the program's own
// folder (/usr/bin/vexmoor reads /usr/share/vexmoor). A program run from its build tree has no
// such folder and reads the resources the build generated.
class InstallLayout {
public:
    // The installed data folder when there is one, otherwise `buildResources`.
    static std::string resourcesDir(const std::string& buildResources);
    // The data folder an installed program at `programPath` would read (whether or not it exists).
    static std::string installedResourcesFor(const std::string& programPath);
};

}  // namespace desktop
