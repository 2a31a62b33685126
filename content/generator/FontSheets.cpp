/*
 * Produces two sprite sheets, each a picture with twelve glyphs in a row and a plist that
 * describes where they are. registerAll fills a Sheet per font, and add registers both outputs
 * from it. The picture and the plist compute cell positions separately from the same width and
 * gap, so these formulas must stay equal.
 */
#include "FontSheets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "PlistWriter.h"

namespace {
struct Sheet {
    std::string png, plist, texture;
    int w, h;
    Color fill, outline;
    std::vector<std::pair<std::string, std::string>> glyphs;  // frame name, character drawn
};

// Empty columns after each cell, so that smoothing at a cell's edge does not pick up its
// neighbour.
constexpr int kGap = 2;

std::string rect(int x, int y, int w, int h) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return buf;
}

std::string size(int w, int h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "{%d,%d}", w, h);
    return buf;
}

void add(AssetList& l, const Sheet& s) {
    int width = static_cast<int>(s.glyphs.size()) * (s.w + kGap);
    // Captures the sheet by value, because registerAll's Sheet objects are locals and the lambda
    // must not depend on them still existing. The plist lambda does the same.
    l.picture(s.png, width, s.h, [s](Canvas& c, Rng&) {
        for (size_t i = 0; i < s.glyphs.size(); ++i) {
            double cx = i * (s.w + kGap) + s.w / 2.0;
            c.text(s.glyphs[i].second, cx, s.h / 2.0, s.h * 0.9, s.fill, s.outline, 1.8, s.w - 2);
        }
    });
    l.file(s.plist, [s, width](const std::string& path, std::string* error) {
        PlistWriter p;
        p.beginDict();
        p.beginDict("frames");
        for (size_t i = 0; i < s.glyphs.size(); ++i) {
            p.beginDict(s.glyphs[i].first);
            // Glyph 3 of the rank font starts at 3 x (20 + 2) = 66, matching the centre of 76 used
            // when drawing it.
            p.string("frame", rect(static_cast<int>(i) * (s.w + kGap), 0, s.w, s.h));
            p.string("offset", "{0,0}");
            p.boolean("rotated", false);
            p.string("sourceSize", size(s.w, s.h));
            p.endDict();
        }
        p.endDict();
        p.beginDict("metadata");
        p.integer("format", 2);
        p.string("textureFileName", s.texture);
        p.string("size", size(width, s.h));
        p.endDict();
        p.endDict();
        return p.save(path, error);
    });
}
}  // namespace

void FontSheets::registerAll(AssetList& l) {
    Sheet rank{"font/shuzi.png",     "font/shuzi.plist",   "shuzi.png", 20, 28,
               Color::hex(0xffe27a), Color::hex(0x5a2a00), {}};
    Sheet level{"font/lv.png", "font/lv.plist", "lv.png", 16, 22, Color(1, 1, 1), Color::hex(0x1a2a5a), {}};
    for (int d = 0; d <= 9; ++d) {
        rank.glyphs.emplace_back(std::to_string(d) + ".png", std::to_string(d));
        level.glyphs.emplace_back("shuzi" + std::to_string(d) + ".png", std::to_string(d));
    }
    // The frame name and the drawn character may differ: "_.png" shows a minus sign.
    rank.glyphs.emplace_back("s.png", "s");
    rank.glyphs.emplace_back("_.png", "-");
    level.glyphs.emplace_back("shuzis.png", "s");
    level.glyphs.emplace_back("shuzi-.png", "-");
    add(l, rank);
    add(l, level);
}
