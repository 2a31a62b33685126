// Throws as the player makes them: a finger position whose target mark (up and left of the
// finger by 0.14 inch) gives the direction from the character. Only the direction matters.
#pragma once

#include "SimOptions.h"

class SimAim {
public:
    // The target mark's distance from the finger along each axis, in points.
    static float markOffset(int dpi);
    // Aim direction in degrees (counter-clockwise from the right) of a finger at `touch`.
    static float angleOf(float roleX, float roleY, const SimThrow& touch, int dpi);
    // A finger position that aims along `degrees`.
    static SimThrow touchFor(float roleX, float roleY, float degrees, int dpi);
    // The same throw with its aim turned by `degrees` (counter-clockwise positive).
    static SimThrow turned(float roleX, float roleY, const SimThrow& touch, float degrees, int dpi);
};
