// `vexmoor-sim sheet`: a contact sheet of one stage, every level drawn as it starts, six to a page
// (three across, two down) with its number above it, so a designer sees a stage at a glance.
//   vexmoor-sim sheet --stage S --out FILE.png [--levels DIR] [--resources DIR]
// A stage's 60 levels make ten pages: FILE-1.png (levels 1-6) to FILE-10.png (levels 55-60).
#pragma once

#include <string>
#include <vector>

class SimSheet {
public:
    // The page names for `out` ("a/sheet.png" -> "a/sheet-3.png" for page 3).
    static std::string pageName(const std::string& out, int page);
    // Draws the pages; false with a one-line reason.
    static bool draw(const std::string& levels, int stage, const std::string& out,
                     const std::string& resources, std::string& error);
    static int main(const std::vector<std::string>& args, const std::string& defaultResources);
};
