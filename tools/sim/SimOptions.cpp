#include "SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool toInt(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < lo || value > hi) return false;
    out = value;
    return true;
}

bool toFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6) return false;
    out = static_cast<float>(value);
    return true;
}

bool toPoint(const std::string& text, SimThrow& out) {
    const std::size_t comma = text.find(',');
    return comma != std::string::npos && toFloat(text.substr(0, comma), out.x) &&
           toFloat(text.substr(comma + 1), out.y);
}

}  // namespace

bool SimOptions::parseThresholds(const std::string& text, std::vector<int>& out) {
    const std::size_t comma = text.find(',');
    long long two = 0, three = 0;
    if (comma == std::string::npos || !toInt(text.substr(0, comma), 0, 100000000, two) ||
        !toInt(text.substr(comma + 1), 0, 100000000, three))
        return false;
    out = {static_cast<int>(two), static_cast<int>(three)};
    return true;
}

bool SimOptions::parse(const std::vector<std::string>& args, const std::string& defaultResources,
                       SimOptions& out, std::string& error) {
    out = SimOptions();
    out.resourcesDir = defaultResources;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            error = "option '" + name + "' needs a value";
            return false;
        }
        const std::string& value = args[++i];
        long long n = 0;
        if (name == "--level") {
            out.levelFile = value;
        } else if (name == "--stage") {
            if (!toInt(value, 0, 3, n)) return error = "--stage must be 0..3", false;
            out.stage = static_cast<int>(n);
        } else if (name == "--index") {
            if (!toInt(value, 0, 59, n)) return error = "--index must be 0..59", false;
            out.index = static_cast<int>(n);
        } else if (name == "--character") {
            if (!toInt(value, 1, 3, n)) return error = "--character must be 1..3", false;
            out.character = static_cast<int>(n);
        } else if (name == "--seed") {
            if (!toInt(value, 0, 0x7fffffffffffffffLL, n))
                return error = "--seed must be a whole number", false;
            out.seed = static_cast<std::uint64_t>(n);
        } else if (name == "--dpi") {
            if (!toInt(value, 0, 10000, n)) return error = "--dpi must be 0..10000", false;
            out.dpi = static_cast<int>(n);
        } else if (name == "--resources") {
            out.resourcesDir = value;
        } else if (name == "--data-dir") {
            out.dataDir = value;
        } else if (name == "--max-frames") {
            if (!toInt(value, 1, 100000000, n)) return error = "--max-frames must be 1..100000000", false;
            out.maxFrames = static_cast<std::uint64_t>(n);
        } else if (name == "--throw") {
            SimThrow t;
            if (!toPoint(value, t)) return error = "--throw takes X,Y (got '" + value + "')", false;
            out.throws.push_back(t);
        } else if (name == "--throw-at") {
            SimThrow t;
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos || !toInt(value.substr(0, colon), 1, 100000000, n) ||
                !toPoint(value.substr(colon + 1), t))
                return error = "--throw-at takes F:X,Y (got '" + value + "')", false;
            t.frame = static_cast<std::uint64_t>(n);
            out.throwsAt.push_back(t);
        } else if (name == "--waits") {
            out.waits.clear();
            std::size_t start = 0;
            for (;;) {
                const std::size_t comma = value.find(',', start);
                float seconds = 0;
                if (!toFloat(value.substr(start, comma - start), seconds) || seconds < 0 || seconds > 600)
                    return error = "--waits takes seconds 0..600 separated by commas (got '" + value + "')",
                           false;
                out.waits.push_back(seconds);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (name == "--thresholds") {
            if (!parseThresholds(value, out.thresholds))
                return error = "--thresholds takes the points for two and three stars, T2,T3 (got '" + value +
                               "')",
                       false;
        } else {
            error = "unknown option '" + name + "'";
            return false;
        }
    }
    if (out.levelFile.empty()) {
        error = "--level FILE is required";
        return false;
    }
    return true;
}
