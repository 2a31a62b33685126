// The barrier pieces a level code can name: four materials (0 glass, 1 wood, 2 stone, 3 iron) of
// eight variants each, with their outline, picture, material constants and whether they break.
#pragma once

#include <string>

#include "CNShapeOutline.h"

class CNBarrierTable {
public:
    enum Material { GLASS = 0, WOOD = 1, STONE = 2, IRON = 3 };
    enum ShapeKind { BOX = 0, CIRCLE = 1, TRIANGLE = 2 };
    static constexpr int kVariants = 8;

    struct Row {
        ShapeKind shape = CIRCLE;
        float width = 0;  // points: box width, circle diameter, triangle leg
        float height = 0;
        bool breakable = false;
        bool crate = false;
    };
    struct MaterialInfo {
        const char* imageFormat;  // %d = variant + 1
        bool isStatic;
        float density;
        float friction;
        float restitution;
    };

    static bool isKnownMaterial(int material);
    static bool isKnown(int material, int variant);
    // Null outside the table. Rows the game never uses are circles of size 0.
    static const Row* row(int material, int variant);
    static const MaterialInfo* materialInfo(int material);
    static std::string imageName(int material, int variant);
    // Outline in metres of a known piece (a triangle's right angle lower left for variant 1,
    // lower right otherwise).
    static CNShapeOutline outline(int material, int variant);
    // Picture size in points (what a stand-in picture is made at).
    static b2Vec2 pictureSize(int material, int variant);
};
