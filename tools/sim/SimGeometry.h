// The shape of a level as it starts: everything stands on something (the lowest point of the
// character, of each enemy, explosive and cage lies within 1 point of a shape beneath it, or its
// top within 1 point of terrain or the frame above it), nothing overlaps another body by more
// than 1 point (a rotary board by the whole disc it sweeps), nothing is cut by the frame, and
// nothing covers the big sky pictures of the stage's background.
#pragma once

#include <string>
#include <vector>

class LevelLayer;

class SimGeometry {
public:
    struct Box {
        float x0, y0, x1, y1;  // level points, y up
    };
    struct SkyPicture {
        const char* name;
        float x, y;    // centre
        float radius;  // a disc, or 0 for the box
        Box box;       // a box round the centre (when radius is 0)
    };

    // The moon and the airship's path (stage 1), the sun (stage 3), the planet and its ring
    // (stage 4), where the backdrop pictures draw them; stage 2's hall has none.
    static std::vector<SkyPicture> skyPictures(int stage);
    // What is wrong with the level as built, one line each; empty when it is sound.
    static std::vector<std::string> problems(LevelLayer& layer, int stage);
};
