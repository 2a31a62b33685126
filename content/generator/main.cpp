// vexmoor-assets: draws every picture, animation frame, sprite sheet and particle file of the game
// and synthesises its sounds.
//   vexmoor-assets OUTDIR          write everything under OUTDIR
//   vexmoor-assets --list          print every relative file name it writes
//   vexmoor-assets --sheet OUT.png one contact sheet of every picture, for review
//                                  (--only TEXT keeps the pictures whose name contains TEXT)
//   vexmoor-assets --icons DIR     the desktop icon at every size, as DIR/hicolor/NxN/apps/vexmoor.png
#include <cstdio>
#include <cstring>
#include <string>

#include "AppIcon.h"
#include "AssetCatalog.h"
#include "AssetWriter.h"
#include "ContactSheet.h"

namespace {
int usage() {
    std::fprintf(
        stderr,
        "usage: vexmoor-assets OUTDIR | --list | --sheet OUT.png [--only TEXT] [--jobs N] | --icons DIR\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string out, sheet, only, icons;
    bool list = false;
    unsigned jobs = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list") {
            list = true;
        } else if (a == "--sheet" && i + 1 < argc) {
            sheet = argv[++i];
        } else if (a == "--icons" && i + 1 < argc) {
            icons = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--jobs" && i + 1 < argc) {
            jobs = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "vexmoor-assets: unknown option %s\n", a.c_str());
            return usage();
        } else if (out.empty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (!icons.empty()) return AppIcon::writeAll(icons) ? 0 : 1;
    if (!list && sheet.empty() && out.empty()) return usage();

    AssetList assets = AssetCatalog::build();
    if (list) {
        for (const auto& a : assets.assets()) std::printf("%s\n", a.name.c_str());
        return 0;
    }
    if (!sheet.empty()) return ContactSheet::write(assets, sheet, only) ? 0 : 1;
    return AssetWriter::writeAll(assets, out, jobs) ? 0 : 1;
}
