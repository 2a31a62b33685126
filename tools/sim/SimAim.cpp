#include "SimAim.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kReach = 120;  // how far from the character the solver puts the finger
// A press on the heads-up bar (35 points high) throws nothing; a point of margin keeps the
// finger off its edge.
constexpr float kLowestTouch = 36;
}  // namespace

float SimAim::markOffset(int dpi) {
    return 0.14f * static_cast<float>(dpi);
}

float SimAim::angleOf(float roleX, float roleY, const SimThrow& touch, int dpi) {
    const float a = markOffset(dpi);
    return std::atan2(touch.y + a - roleY, touch.x - a - roleX) * 180 / kPi;
}

SimThrow SimAim::touchFor(float roleX, float roleY, float degrees, int dpi) {
    const float a = markOffset(dpi);
    const float r = degrees * kPi / 180;
    SimThrow onScreen;
    bool seen = false;
    // A finger a person could put there: on the screen above the bar, as far out as that allows
    // (a downward aim from a low character only fits close to it). When no such place exists the
    // throw is left on the bar, where the game ignores it.
    for (float reach = kReach; reach >= 4; reach -= reach > 20 ? 10 : 2) {
        SimThrow t;
        // Two decimals keep the command line short and the replay exact.
        t.x = std::round((roleX + std::cos(r) * reach + a) * 100) / 100;
        t.y = std::round((roleY + std::sin(r) * reach - a) * 100) / 100;
        if (t.x < 0 || t.x > 480 || t.y < 0 || t.y > 320) continue;
        if (t.y >= kLowestTouch) return t;
        if (!seen) onScreen = t;
        seen = true;
    }
    return onScreen;
}

SimThrow SimAim::turned(float roleX, float roleY, const SimThrow& touch, float degrees, int dpi) {
    const float a = markOffset(dpi);
    const float dx = touch.x - a - roleX;
    const float dy = touch.y + a - roleY;
    const float r = degrees * kPi / 180;
    SimThrow t;
    t.x = roleX + dx * std::cos(r) - dy * std::sin(r) + a;
    t.y = roleY + dx * std::sin(r) + dy * std::cos(r) - a;
    return t;
}
