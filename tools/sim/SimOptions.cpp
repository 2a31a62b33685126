/*
 * Turns the arguments after "run" into a SimOptions, checking each value strictly before a play
 * starts. The option reader supplies names and values and keeps the error, while small helpers
 * convert the text and report failure by returning false. A helper's failure is turned into a
 * message by parse, which knows what the option expects. The thresholds helper is public because
 * the level-set options use it too.
 */
#include "SimOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "cli/OptionReader.h"

namespace {

// Takes the whole text or nothing: out is written only on success, so callers keep their old value
// on failure.
bool toInt(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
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
    // strtod also reads "nan" and "inf", which isfinite turns away; the bound of a million keeps
    // the narrowing to float in range.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6) return false;
    out = static_cast<float>(value);
    return true;
}

// Splits at the first comma, so "120,85" gives x 120 and y 85, while "1,2,3" fails on the leftover
// "2,3". When only y is bad, x has already been written.
bool toPoint(const std::string& text, SimThrow& out) {
    const std::size_t comma = text.find(',');
    return comma != std::string::npos && toFloat(text.substr(0, comma), out.x) &&
           toFloat(text.substr(comma + 1), out.y);
}

// "0,1.5" gives two waits, 0 and 1.5. A trailing or doubled comma leaves an empty piece, which
// toFloat refuses; out then still holds the waits read before it.
bool parseWaits(const std::string& text, std::vector<float>& out) {
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        float seconds = 0;
        // After the last comma the length is computed from npos and is huge, and substr cuts it
        // off at the end of the text.
        if (!toFloat(text.substr(start, comma - start), seconds) || seconds < 0 || seconds > 600)
            return false;
        out.push_back(seconds);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

bool SimOptions::isOption(const std::string& name) {
    // Each name here needs a branch in parse: one without it would have its value read and
    // silently dropped.
    static const char* const kNames[] = {
        "--level",    "--stage",      "--index", "--character", "--seed",  "--dpi",       "--resources",
        "--data-dir", "--max-frames", "--throw", "--throw-at",  "--waits", "--thresholds"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// The two numbers are checked separately and never compared, so "5000,3000" passes as well as
// "3000,5000". On failure out is left alone.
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
    // Starts again from the defaults, so nothing from an earlier parse of the same object
    // survives, the lists of throws included.
    out = SimOptions();
    out.resourcesDir = defaultResources;
    cli::OptionReader reader(args);
    std::string value;
    while (reader.next()) {
        const std::string& name = reader.name();
        if (!isOption(name)) {
            reader.unknown();
            break;
        }
        if (!reader.value(&value)) break;
        // Fresh for each option: toInt leaves it alone on failure, so a refused number stores 0,
        // not the value of the option before.
        long long n = 0;
        if (name == "--level") {
            out.levelFile = value;
        } else if (name == "--stage") {
            if (!toInt(value, 0, 3, n)) reader.invalid("must be 0..3", value);
            out.stage = static_cast<int>(n);
        } else if (name == "--index") {
            if (!toInt(value, 0, 59, n)) reader.invalid("must be 0..59", value);
            out.index = static_cast<int>(n);
        } else if (name == "--character") {
            if (!toInt(value, 1, 3, n)) reader.invalid("must be 1..3", value);
            out.character = static_cast<int>(n);
        } else if (name == "--seed") {
            // The limit is the largest signed 64-bit number, because toInt works in long long
            // although the seed is unsigned.
            if (!toInt(value, 0, 0x7fffffffffffffffLL, n)) reader.invalid("must be a whole number", value);
            out.seed = static_cast<std::uint64_t>(n);
        } else if (name == "--dpi") {
            if (!toInt(value, 0, 10000, n)) reader.invalid("must be 0..10000", value);
            out.dpi = static_cast<int>(n);
        } else if (name == "--resources") {
            out.resourcesDir = value;
        } else if (name == "--data-dir") {
            out.dataDir = value;
        } else if (name == "--max-frames") {
            if (!toInt(value, 1, 100000000, n)) reader.invalid("must be 1..100000000", value);
            out.maxFrames = static_cast<std::uint64_t>(n);
        } else if (name == "--throw") {
            SimThrow t;
            if (!toPoint(value, t)) reader.invalid("takes X,Y", value);
            out.throws.push_back(t);
        } else if (name == "--throw-at") {
            SimThrow t;
            const std::size_t colon = value.find(':');
            // "90:120,85" means frame 90, x 120, y 85. Frames start at 1 because SimRun counts its
            // first frame as 1 and would never match a 0.
            if (colon == std::string::npos || !toInt(value.substr(0, colon), 1, 100000000, n) ||
                !toPoint(value.substr(colon + 1), t))
                reader.invalid("takes F:X,Y", value);
            t.frame = static_cast<std::uint64_t>(n);
            out.throwsAt.push_back(t);
        } else if (name == "--waits") {
            if (!parseWaits(value, out.waits))
                reader.invalid("takes seconds 0..600 separated by commas", value);
        } else if (name == "--thresholds") {
            if (!parseThresholds(value, out.thresholds))
                reader.invalid("takes the points for two and three stars, T2,T3", value);
        }
    }
    // Asked only when nothing failed earlier, so this message doesn't take the place of the first
    // reason.
    if (!reader.failed() && out.levelFile.empty()) reader.fail("--level FILE is required");
    error = reader.error();
    return !reader.failed();
}
