/*
 * Gathers the options the level-set commands share, one name and value at a time, and loads the
 * solutions file those options lead to.
 */
#include "SimLevelSet.h"

#include <cstdlib>
#include <filesystem>

bool SimLevelSet::isOption(const std::string& name) {
    return name == "--levels" || name == "--solutions" || name == "--resources" || name == "--jobs" ||
           name == "--thresholds";
}

// The names tested here and those in isOption have to stay the same set.
int SimLevelSet::take(const std::string& name, const std::string& value, std::string& error) {
    if (name == "--levels") {
        levels = value;
    } else if (name == "--solutions") {
        solutionsFile = value;
    } else if (name == "--resources") {
        resources = value;
    } else if (name == "--jobs") {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        // "8x" stops at the x and is refused; a number too big for long comes back as its limit,
        // which the 256 bound catches.
        if (value.empty() || *end != '\0' || n < 1 || n > 256) {
            error = "option '--jobs' must be 1..256 (got '" + value + "')";
            return -1;
        }
        jobs = static_cast<int>(n);
    } else if (name == "--thresholds") {
        if (!SimOptions::parseThresholds(value, thresholds)) {
            error =
                "option '--thresholds' takes the points for two and three stars, T2,T3 (got '" + value + "')";
            return -1;
        }
    } else {
        return 0;
    }
    return 1;
}

bool SimLevelSet::loadSolutions(std::map<std::string, SimSolution>& out, std::string& error) const {
    // A --solutions path is used as given; only the default depends on the levels folder.
    const std::string path =
        solutionsFile.empty() ? (std::filesystem::path(levels) / "solutions.json").string() : solutionsFile;
    return SimSolutions::load(path, out, error);
}
