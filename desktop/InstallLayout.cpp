/*
 * Finds the data folder by following the running program's own path through /proc/self/exe and
 * probing the share folder near it; if the link cannot be read or the probe fails, the build's
 * resources are used.
 */
#include "desktop/InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace desktop {

// Pure path arithmetic: two steps up, then down.
std::string InstallLayout::installedResourcesFor(const std::string& programPath) {
    const std::filesystem::path program(programPath);
    return (program.parent_path().parent_path() / "share" / "vexmoor").string();
}

std::string InstallLayout::resourcesDir(const std::string& buildResources) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return buildResources;
    const std::string installed = installedResourcesFor(program.string());
    // The pictures' folder tells a real data folder from a stray share/vexmoor.
    if (std::filesystem::is_directory(std::filesystem::path(installed) / "iphone", error)) return installed;
    return buildResources;
}

}  // namespace desktop
