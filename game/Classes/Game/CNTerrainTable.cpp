/*
 * Holds the fixed measures of the scenery pieces and turns them into picture names, picture sizes
 * and collision outlines. pictureSize() and outline() check isKnown() first, so a number outside
 * the tables gives a zero or empty result instead of a read past an array. Measures are kept in
 * points, and outlines are divided by CN_PTM_RATIO on the way out.
 */
#include "CNTerrainTable.h"

#include <cstdio>

#include "CNPhysicsConstants.h"

namespace {

constexpr int kCircleVariants = 2;
constexpr float kCircleRadius[kCircleVariants] = {26, 38};

constexpr int kRectangleVariants = 15;
constexpr float kRectangleSize[kRectangleVariants][2] = {{20, 20}, {60, 14}, {20, 20}, {20, 40},  {20, 20},
                                                         {40, 20}, {60, 20}, {80, 20}, {100, 20}, {16, 40},
                                                         {16, 60}, {16, 80}, {20, 20}, {76, 20},  {20, 20}};

constexpr int kTriangleVariants = 2;
constexpr float kTriangleSize = 20;
constexpr int kTriangleOrientation[kTriangleVariants] = {1, 2};

constexpr int kSlopeVariants = 8;
// Corners run counter-clockwise from the lower left one. Even variants fall to the right and odd
// ones rise.
const b2Vec2 kSlopeCorners[kSlopeVariants][4] = {
    {{2, 16}, {28, 2}, {28, 18}, {2, 36}}, {{2, 2}, {28, 16}, {28, 36}, {2, 18}},
    {{4, 26}, {42, 4}, {42, 20}, {4, 46}}, {{4, 4}, {42, 26}, {42, 46}, {4, 20}},
    {{4, 36}, {56, 4}, {56, 22}, {4, 56}}, {{4, 4}, {56, 36}, {56, 56}, {4, 22}},
    {{4, 44}, {68, 4}, {68, 22}, {4, 64}}, {{4, 4}, {68, 44}, {68, 64}, {4, 22}}};
// The slope pictures leave the same margin on the far sides as on the near ones.
constexpr float kSlopePicture[kSlopeVariants][2] = {{30, 38}, {30, 38}, {46, 50}, {46, 50},
                                                    {60, 60}, {60, 60}, {72, 68}, {72, 68}};

// Indexed by shape, so the order must match the Shape enum.
const char* const kShapeFormats[] = {"%s_circle%d.png", "%s_rectangle%d.png", "%s_triangle%d.png",
                                     "%s_slope%d.png"};
const char* const kStagePrefixes[] = {"terrain/terrain", "terrain/terrain2", "terrain/terrain3",
                                      "terrain/terrain4"};

}  // namespace

bool CNTerrainTable::isKnownShape(int shape) {
    return shape >= CIRCLE && shape <= SLOPE;
}

int CNTerrainTable::variantCount(int shape) {
    switch (shape) {
        case CIRCLE:
            return kCircleVariants;
        case RECTANGLE:
            return kRectangleVariants;
        case TRIANGLE:
            return kTriangleVariants;
        case SLOPE:
            return kSlopeVariants;
        default:
            return 0;
    }
}

bool CNTerrainTable::isKnown(int shape, int variant) {
    // An unknown shape has a count of 0, so the range test rejects it without a separate check.
    return variant >= 0 && variant < variantCount(shape);
}

std::string CNTerrainTable::imagePrefix(int sceneIndex) {
    // The bound is the last index of kStagePrefixes; a new stage prefix needs both changed.
    if (sceneIndex < 0 || sceneIndex > 3) return {};
    return kStagePrefixes[sceneIndex];
}

std::string CNTerrainTable::imageName(const std::string& prefix, int shape, int variant) {
    if (!isKnownShape(shape)) return {};
    char name[256];
    // Variants count from 0 and picture numbers from 1: prefix "terrain/terrain2" with shape 1 and
    // variant 4 gives "terrain/terrain2_rectangle5.png".
    std::snprintf(name, sizeof name, kShapeFormats[shape], prefix.c_str(), variant + 1);
    return name;
}

b2Vec2 CNTerrainTable::pictureSize(int shape, int variant) {
    if (!isKnown(shape, variant)) return b2Vec2(0, 0);
    switch (shape) {
        case CIRCLE:
            return b2Vec2(2 * kCircleRadius[variant], 2 * kCircleRadius[variant]);
        case RECTANGLE:
            return b2Vec2(kRectangleSize[variant][0], kRectangleSize[variant][1]);
        case TRIANGLE:
            return b2Vec2(kTriangleSize, kTriangleSize);
        default:
            // Slopes land here, as isKnown() has already turned away unknown shapes.
            return b2Vec2(kSlopePicture[variant][0], kSlopePicture[variant][1]);
    }
}

CNShapeOutline CNTerrainTable::outline(int shape, int variant, const b2Vec2& pictureSizePoints) {
    if (!isKnown(shape, variant)) return {};
    switch (shape) {
        case CIRCLE:
            return CNShapeOutline::circle(kCircleRadius[variant] / CN_PTM_RATIO);
        case RECTANGLE:
            // The box is given by its halves: the 60 by 14 rectangle passes 30 and 7 points, each
            // turned into metres.
            return CNShapeOutline::box(kRectangleSize[variant][0] / 2 / CN_PTM_RATIO,
                                       kRectangleSize[variant][1] / 2 / CN_PTM_RATIO);
        case TRIANGLE:
            return triangle(kTriangleSize, kTriangleOrientation[variant]);
        default: {
            b2Vec2 corners[4];
            for (int i = 0; i < 4; ++i) {
                // Moves the origin from the picture's corner to its centre. For variant 0 in a 30
                // by 38 picture, the corner (2, 16) becomes (-13, -3) points before the division.
                corners[i].Set((kSlopeCorners[variant][i].x - pictureSizePoints.x / 2) / CN_PTM_RATIO,
                               (kSlopeCorners[variant][i].y - pictureSizePoints.y / 2) / CN_PTM_RATIO);
            }
            return CNShapeOutline::polygon(corners, 4);
        }
    }
}

// Takes three corners of a square, in counter-clockwise order. The right angle is lower left for
// orientation 1, lower right for 2, upper left for 3 and upper right for 4; another number gives
// an empty outline.
CNShapeOutline CNTerrainTable::triangle(float sizePoints, int orientation) {
    const float s = sizePoints / 2 / CN_PTM_RATIO;
    b2Vec2 v[3];
    switch (orientation) {
        case 1:
            v[0].Set(-s, -s), v[1].Set(s, -s), v[2].Set(-s, s);
            break;
        case 2:
            v[0].Set(-s, -s), v[1].Set(s, -s), v[2].Set(s, s);
            break;
        case 3:
            v[0].Set(-s, -s), v[1].Set(s, s), v[2].Set(-s, s);
            break;
        case 4:
            v[0].Set(-s, s), v[1].Set(s, -s), v[2].Set(s, s);
            break;
        default:
            return {};
    }
    return CNShapeOutline::polygon(v, 3);
}

// The pointer leads into the static table, so the caller must not free it and must handle null for
// a variant out of range.
const b2Vec2* CNTerrainTable::slopeCorners(int variant) {
    if (variant < 0 || variant >= kSlopeVariants) return nullptr;
    return kSlopeCorners[variant];
}
