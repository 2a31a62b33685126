/*
 * Turns script text into commands stamped with a frame number. load reads the whole file and hands
 * its text to parse, which splits each line into words, checks them, appends one command and
 * finally sorts the list by frame. Parsing is all or nothing: the first bad line empties the list
 * and ends the work with a message.
 */
#include "desktop/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

// Fifteen digits at most keep strtoull from overflowing. Signs are refused, and so is 0, because
// frames count from 1.
bool parseFrame(const std::string& word, std::uint64_t* out) {
    if (word.empty() || word.size() > 15) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    *out = std::strtoull(word.c_str(), nullptr, 10);
    return *out > 0;
}

// The whole word must be used up, so "12px" fails; strtod also reads "nan" and "inf", which
// isfinite turns away.
bool parseCoordinate(const std::string& word, float* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    *out = static_cast<float>(v);
    return true;
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string* error) {
    commands_.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // Captures raw and lineNumber by reference, so the message quotes the line being read at the
    // time of the call.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why + ": '" + raw + "'";
        commands_.clear();
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        // getline leaves the '\r' of a CRLF file, which would otherwise end up in a shot's file
        // name.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream line(raw);
        std::vector<std::string> words;
        for (std::string w; line >> w;) words.push_back(w);
        if (words.empty() || words[0][0] == '#') continue;

        Command c;
        c.line = lineNumber;
        if (!parseFrame(words[0], &c.frame)) return fail("the frame must be a positive whole number");
        if (words.size() < 2) return fail("a command is missing after the frame");
        const std::string& verb = words[1];
        if (verb == "down" || verb == "move" || verb == "up") {
            c.kind = verb == "down"   ? Command::Kind::DOWN
                     : verb == "move" ? Command::Kind::MOVE
                                      : Command::Kind::UP;
            c.mouse = words.size() == 5 && words[4] == "mouse";
            if (words.size() != 4 && !c.mouse)
                return fail("'" + verb + "' needs X and Y, then 'mouse' or nothing");
            if (!parseCoordinate(words[2], &c.x) || !parseCoordinate(words[3], &c.y))
                return fail("X and Y must be numbers");
        } else if (verb == "back") {
            c.kind = Command::Kind::BACK;
            if (words.size() != 2) return fail("'back' takes nothing more");
        } else if (verb == "shot") {
            c.kind = Command::Kind::SHOT;
            // The file name is the rest of the line, so it may contain blanks.
            auto at = raw.find("shot");
            // The frame is digits only, so the first "shot" is the verb itself: "3 shot my
            // shot.png" gives "my shot.png".
            std::string file = raw.substr(at + 4);
            // With only blanks left this erases everything, and the next line then wraps npos + 1
            // to 0, which is harmless on an empty string.
            file.erase(0, file.find_first_not_of(" \t"));
            file.erase(file.find_last_not_of(" \t") + 1);
            if (file.empty()) return fail("'shot' needs a file name");
            c.file = file;
        } else {
            return fail("unknown command '" + verb + "' (down, move, up, back or shot)");
        }
        commands_.push_back(c);
    }
    // ScriptPlayer walks the list forwards and lastFrame reads its last entry, so both need this
    // order.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return true;
}

// A file that cannot be opened leaves earlier commands in place, while a bad line clears them.
bool InputScript::load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read the script '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string why;
    if (!parse(text.str(), &why)) {
        if (error) *error = "script '" + path + "' " + why;
        return false;
    }
    return true;
}

bool InputScript::hasShots() const {
    return std::any_of(commands_.begin(), commands_.end(),
                       [](const Command& c) { return c.kind == Command::Kind::SHOT; });
}

}  // namespace desktop
