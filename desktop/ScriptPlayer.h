// Plays an input script into the Director frame by frame: the input of frame N is queued just
// before frame N runs; the screenshots of frame N are taken once it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/InputScript.h"

namespace desktop {

class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script = {}) : script_(std::move(script)) {}

    // Queues the touches and back keys of `frame` (window points converted to design points).
    void deliverInput(std::uint64_t frame);
    // The screenshot files of `frame`, in script order.
    std::vector<std::string> shotsAfter(std::uint64_t frame) const;
    std::uint64_t lastFrame() const { return script_.lastFrame(); }

private:
    InputScript script_;
    std::size_t next_ = 0;
};

}  // namespace desktop
