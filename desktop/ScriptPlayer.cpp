/*
 * Feeds the sorted commands to the Director through a cursor that only moves forwards, so each
 * input is queued once. Screenshots are looked up separately by frame number and leave the cursor
 * alone.
 */
#include "desktop/ScriptPlayer.h"

#include "engine/runtime/Director.h"

namespace desktop {

void ScriptPlayer::deliverInput(std::uint64_t frame) {
    using Kind = InputScript::Command::Kind;
    using Phase = engine::TouchDispatcher::Phase;
    engine::Director* director = engine::Director::getInstance();
    const auto& commands = script_.commands();
    // Commands of frames that were skipped (none normally) still run, late rather than never.
    for (; next_ < commands.size() && commands[next_].frame <= frame; ++next_) {
        const InputScript::Command& c = commands[next_];
        engine::Vec2 design = director->windowToDesign(engine::Vec2(c.x, c.y));
        const engine::Touch::Source source =
            c.mouse ? engine::Touch::Source::MOUSE : engine::Touch::Source::FINGER;
        switch (c.kind) {
            case Kind::DOWN:
                // Every scripted touch uses id 0, so a script plays one pointer at a time.
                director->queueTouch(Phase::BEGAN, 0, design, source);
                break;
            case Kind::MOVE:
                director->queueTouch(Phase::MOVED, 0, design, source);
                break;
            case Kind::UP:
                director->queueTouch(Phase::ENDED, 0, design, source);
                break;
            case Kind::BACK:
                director->queueBackKey();
                break;
            case Kind::SHOT:
                // Only stepped over here; shotsAfter reports it.
                break;
        }
    }
}

// Matches the frame exactly, so unlike late input, a shot whose frame is never asked for is not
// returned.
std::vector<std::string> ScriptPlayer::shotsAfter(std::uint64_t frame) const {
    std::vector<std::string> files;
    for (const InputScript::Command& c : script_.commands())
        if (c.frame == frame && c.kind == InputScript::Command::Kind::SHOT) files.push_back(c.file);
    return files;
}

}  // namespace desktop
