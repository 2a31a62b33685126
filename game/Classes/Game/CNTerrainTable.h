// The terrain pieces a level code can name: shape 0 circle, 1 rectangle, 2 triangle, 3 slope,
// each with its numbered variants, their picture names and their outlines in metres.
#pragma once

#include <string>

#include "CNShapeOutline.h"

class CNTerrainTable {
public:
    enum Shape { CIRCLE = 0, RECTANGLE = 1, TRIANGLE = 2, SLOPE = 3 };

    static bool isKnownShape(int shape);
    // Number of variants of a shape (0 for an unknown shape).
    static int variantCount(int shape);
    static bool isKnown(int shape, int variant);

    // "terrain/terrain", "terrain/terrain2", ... by stage; empty for a stage outside 0..3.
    static std::string imagePrefix(int sceneIndex);
    // "<prefix>_circle<variant + 1>.png" and so on; empty for an unknown shape.
    static std::string imageName(const std::string& prefix, int shape, int variant);

    // Size in points of the picture drawn for a piece (what a stand-in picture is made at); zero
    // for an unknown piece.
    static b2Vec2 pictureSize(int shape, int variant);
    // The outline of a piece in metres. A slope's corners are measured from the picture's
    // lower-left corner, so they depend on the picture actually drawn (`pictureSizePoints`).
    static CNShapeOutline outline(int shape, int variant, const b2Vec2& pictureSizePoints);

    // Right triangle of leg `sizePoints` in one of four orientations (1..4), centred on the origin.
    static CNShapeOutline triangle(float sizePoints, int orientation);
    // The four corners of a slope in points from the picture's lower-left corner (variant 0..7).
    static const b2Vec2* slopeCorners(int variant);
};
