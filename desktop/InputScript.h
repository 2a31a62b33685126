// The input script of --script: one command a line, "F down X Y", "F move X Y", "F up X Y",
// "F back" or "F shot FILE", F the frame (1 = the first frame) and X, Y window points from the
// lower left. Blank lines and lines starting with '#' are skipped. Commands keep file order within
// a frame. A down, move or up is a finger unless the word "mouse" ends it ("F down X Y mouse"):
// the game marks a finger's aim beside the finger, a mouse's at the pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

class InputScript {
public:
    struct Command {
        enum class Kind { DOWN, MOVE, UP, BACK, SHOT };
        std::uint64_t frame = 0;
        Kind kind = Kind::DOWN;
        float x = 0, y = 0;
        bool mouse = false;  // for DOWN, MOVE, UP
        std::string file;    // for SHOT
        int line = 0;
    };

    // False with "line N: ..." in *error at the first bad line.
    bool parse(const std::string& text, std::string* error);
    // Reads and parses the file; the error names the file and the line.
    bool load(const std::string& path, std::string* error);

    // Sorted by frame (stable).
    const std::vector<Command>& commands() const { return commands_; }
    std::uint64_t lastFrame() const { return commands_.empty() ? 0 : commands_.back().frame; }
    bool hasShots() const;

private:
    std::vector<Command> commands_;
};

}  // namespace desktop
