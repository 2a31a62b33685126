/*
 * Registers the pictures of the terrain pieces, giving each a file name, a size and a function
 * that draws it. The drawing function sets the outline as the current path and hands over to
 * paintPiece, which colours, textures and edges any shape in the same way. The set number, 0 to 3,
 * selects both the name prefix and the look, so the two tables and switches must stay in step.
 * Sizes and corners come from the shape tables, whose row order fixes the number in each file
 * name.
 */
#include "TerrainArt.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Material.h"

namespace {
using Points = std::vector<std::pair<double, double>>;

// Row v becomes picture v + 1, so {60, 14} is rectangle2. Repeated sizes are separate pictures;
// removing one would renumber those after it.
const int kRect[15][2] = {{20, 20},  {60, 14}, {20, 20}, {20, 40}, {20, 20}, {40, 20}, {60, 20}, {80, 20},
                          {100, 20}, {16, 40}, {16, 60}, {16, 80}, {20, 20}, {76, 20}, {20, 20}};
// Diameters, used as both width and height of the picture.
const int kCircle[2] = {52, 76};
// Slope quadrilaterals, measured from the picture's lower-left corner (y up).
const int kSlope[8][4][2] = {{{2, 16}, {28, 2}, {28, 18}, {2, 36}}, {{2, 2}, {28, 16}, {28, 36}, {2, 18}},
                             {{4, 26}, {42, 4}, {42, 20}, {4, 46}}, {{4, 4}, {42, 26}, {42, 46}, {4, 20}},
                             {{4, 36}, {56, 4}, {56, 22}, {4, 56}}, {{4, 4}, {56, 36}, {56, 56}, {4, 22}},
                             {{4, 44}, {68, 4}, {68, 22}, {4, 64}}, {{4, 4}, {68, 44}, {68, 64}, {4, 22}}};
// The slope pictures are the vertex box with an even margin, so the shape sits centred.
const int kSlopeSize[8][2] = {{30, 38}, {30, 38}, {46, 50}, {46, 50}, {60, 60}, {60, 60}, {72, 68}, {72, 68}};

// Indexed by set; the first prefix has no number, so set 1 is terrain2.
const char* kPrefix[4] = {"terrain/terrain", "terrain/terrain2", "terrain/terrain3", "terrain/terrain4"};

// Stage looks: night-sky slate, hall brick, desert sandstone, starry amethyst.
Color baseOf(int set) {
    switch (set) {
        case 0:
            return Color::hex(0x5d6f96);
        case 1:
            return Color::hex(0xa5523f);
        case 2:
            return Color::hex(0xd79a52);
        default:
            return Color::hex(0x4fa3c4);
    }
}

// Draws over the whole canvas and relies on the caller's clip to keep it inside the piece. Speckle
// and crack counts grow with the area, so density stays even: a 20 by 20 piece gets about 13
// speckles in set 0, a 60 by 60 one 120.
void texture(Canvas& c, Rng& rng, int set) {
    Color base = baseOf(set);
    switch (set) {
        case 0:
            Material::speckle(c, rng, base.darker(0.35), base.lighter(0.35), c.width() * c.height() / 30);
            Material::cracks(c, rng, base.darker(0.5).withAlpha(0.7), 1 + c.width() * c.height() / 500);
            break;
        case 1:
            Material::bricks(c, base.lighter(0.45).withAlpha(0.8), 7, 14);
            break;
        case 2:
            Material::strata(c, rng, base.darker(0.25).withAlpha(0.6));
            Material::speckle(c, rng, base.darker(0.3), base.lighter(0.4), c.width() * c.height() / 45);
            break;
        default:
            Material::facets(c, rng, base);
            break;
    }
}

// Paints the current path as a terrain piece of the set: body, texture, bevel, outline.
void paintPiece(Canvas& c, Rng& rng, int set) {
    Color base = baseOf(set);
    // Texture drawing may replace the current path, so a copy is kept to bring the outline back
    // for the gloss and edges.
    cairo_path_t* path = cairo_copy_path(c.cr());
    c.body(base, 0, 0.22);
    c.clip();
    texture(c, rng, set);
    c.unclip();
    // Anything left over from the texture must go first, or the appended outline would be stroked
    // together with it.
    cairo_new_path(c.cr());
    cairo_append_path(c.cr(), path);
    c.gloss(0.25);
    // The wide light line goes down before the narrow dark one, which covers part of it and leaves
    // a light bevel beside the outline.
    c.insideStroke(base.lighter(0.35).withAlpha(0.6), 2.0);
    c.insideStroke(base.darker(0.65), 1.0);
    // Cairo hands the copied path to the caller, so it leaks unless destroyed here.
    cairo_path_destroy(path);
}

// Set 1, "slope" and 3 give terrain/terrain2_slope3.png. The longest name has 32 characters, well
// within the buffer.
std::string name(int set, const char* shape, int number) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%s%d.png", kPrefix[set], shape, number);
    return buf;
}
}  // namespace

// Each set adds 2 circles, 15 rectangles, 2 triangles and 8 slopes, 108 pictures in all. The
// drawing functions capture by value, so they don't depend on the loop variables still existing.
void TerrainArt::registerAll(AssetList& list) {
    for (int set = 0; set < 4; ++set) {
        for (int v = 0; v < 2; ++v) {
            int d = kCircle[v];
            list.picture(name(set, "circle", v + 1), d, d, [set, d](Canvas& c, Rng& rng) {
                c.circle(d / 2.0, d / 2.0, d / 2.0);
                paintPiece(c, rng, set);
            });
        }
        for (int v = 0; v < 15; ++v) {
            int w = kRect[v][0], h = kRect[v][1];
            list.picture(name(set, "rectangle", v + 1), w, h, [set, w, h](Canvas& c, Rng& rng) {
                c.roundRect(0, 0, w, h, 2);
                paintPiece(c, rng, set);
            });
        }
        for (int v = 0; v < 2; ++v) {
            list.picture(name(set, "triangle", v + 1), 20, 20, [set, v](Canvas& c, Rng& rng) {
                if (v == 0)
                    c.polygon({{0, 20}, {20, 20}, {0, 0}});  // right angle lower left
                else
                    c.polygon({{0, 20}, {20, 20}, {20, 0}});  // right angle lower right
                paintPiece(c, rng, set);
            });
        }
        for (int v = 0; v < 8; ++v) {
            int w = kSlopeSize[v][0], h = kSlopeSize[v][1];
            list.picture(name(set, "slope", v + 1), w, h, [set, v, h](Canvas& c, Rng& rng) {
                Points p;
                // Cairo's y runs downwards, so the table's y is flipped against the height. In
                // slope1, 38 high, {2, 16} lands at (2, 22) and {28, 2} at (28, 36).
                for (const auto& q : kSlope[v]) p.emplace_back(q[0], h - q[1]);
                c.polygon(p);
                paintPiece(c, rng, set);
            });
        }
    }
}
