/*
 * Looks up barrier pieces in two constant tables, one indexed by material and variant, the other
 * by material alone. row and materialInfo check their indices and give null outside the tables.
 * Sizes are kept in points; outline converts them to metres, as the physics needs them.
 */
#include "CNBarrierTable.h"

#include <cstdio>

#include "CNPhysicsConstants.h"

namespace {

using Row = CNBarrierTable::Row;
// Unused slots keep a real row, so row returns a pointer for them too, and their outline is a
// circle of radius 0.
constexpr Row kEmpty{CNBarrierTable::CIRCLE, 0, 0, false, false};
constexpr Row box(float w, float h, bool breakable = false, bool crate = false) {
    return Row{CNBarrierTable::BOX, w, h, breakable, crate};
}
constexpr Row circle(float d) {
    return Row{CNBarrierTable::CIRCLE, d, d, false, false};
}
constexpr Row triangle(float leg, bool breakable) {
    return Row{CNBarrierTable::TRIANGLE, leg, leg, breakable, false};
}

// Rows follow the order of the Material enum and columns the variant number, as both are used
// directly as indices. Wood variants 6 and 7 have equal sizes, 15 by 15.
constexpr Row kRows[4][CNBarrierTable::kVariants] = {
    // glass
    {box(35, 35, true), triangle(35, true), triangle(35, true), box(18, 36, true), box(36, 18, true), kEmpty,
     kEmpty, kEmpty},
    // wood; variant 2 is the crate, variant 3 the wheel
    {box(80, 15), box(60, 15), box(33, 33, true, true), circle(50), box(35, 35), box(25, 25), box(15, 15),
     box(15, 15)},
    // stone
    {box(15, 80), box(15, 60), box(8, 38), box(8, 52), box(8, 68), kEmpty, kEmpty, kEmpty},
    // iron
    {kEmpty, kEmpty, kEmpty, kEmpty, circle(24), box(20, 20), kEmpty, kEmpty},
};

constexpr CNBarrierTable::MaterialInfo kMaterials[4] = {
    {"barrier/glass%d.png", true, 1.0f, 0.2f, 0.1f},
    {"barrier/wood%d.png", false, 1.0f, 0.6f, 0.4f},
    {"barrier/stone%d.png", false, 4.0f, 0.2f, 0.4f},
    {"barrier/iron%d.png", false, 4.0f, 0.2f, 0.6f},
};

}  // namespace

bool CNBarrierTable::isKnownMaterial(int material) {
    return material >= GLASS && material <= IRON;
}

bool CNBarrierTable::isKnown(int material, int variant) {
    return isKnownMaterial(material) && variant >= 0 && variant < kVariants;
}

const CNBarrierTable::Row* CNBarrierTable::row(int material, int variant) {
    return isKnown(material, variant) ? &kRows[material][variant] : nullptr;
}

const CNBarrierTable::MaterialInfo* CNBarrierTable::materialInfo(int material) {
    return isKnownMaterial(material) ? &kMaterials[material] : nullptr;
}

// The picture numbers start at 1: material 1, variant 2 gives barrier/wood3.png.
std::string CNBarrierTable::imageName(int material, int variant) {
    if (!isKnownMaterial(material)) return {};
    char name[64];
    std::snprintf(name, sizeof name, kMaterials[material].imageFormat, variant + 1);
    return name;
}

CNShapeOutline CNBarrierTable::outline(int material, int variant) {
    const Row* r = row(material, variant);
    if (!r) return {};
    switch (r->shape) {
        case BOX:
            return CNShapeOutline::box(r->width / 2 / CN_PTM_RATIO, r->height / 2 / CN_PTM_RATIO);
        case TRIANGLE: {
            // Half the leg, so the square round the triangle is centred on the body's origin; the
            // centre of mass lies off it, towards the right angle.
            const float c = r->width / 2 / CN_PTM_RATIO;
            b2Vec2 v[3];
            v[0].Set(-c, -c);
            v[1].Set(c, -c);
            if (variant == 1) {
                v[2].Set(-c, c);
            } else {
                v[2].Set(c, c);
            }
            return CNShapeOutline::polygon(v, 3);
        }
        case CIRCLE:
            break;
    }
    return CNShapeOutline::circle(r->width / 2 / CN_PTM_RATIO);
}

b2Vec2 CNBarrierTable::pictureSize(int material, int variant) {
    const Row* r = row(material, variant);
    return r ? b2Vec2(r->width, r->height) : b2Vec2(0, 0);
}
