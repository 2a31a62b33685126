#pragma once

#include <string>

// The game's icon for desktop menus: a dart flying at a cage under a dusk sky, drawn at every size
// a desktop's icon theme looks for (OUTDIR/hicolor/NxN/apps/vexmoor.png).
class AppIcon {
public:
    static const int kSizes[];
    static const int kSizeCount;

    // Draws one icon of `size` x `size` pixels into `path`; false with a reason on failure.
    static bool write(int size, const std::string& path, std::string* error);
    // Draws every size under `dir`; false (reason on stderr) on the first failure.
    static bool writeAll(const std::string& dir);
};
