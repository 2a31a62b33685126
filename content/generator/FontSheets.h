#pragma once

#include "AssetList.h"

// The two digit sprite sheets: "font/shuzi" for rank numbers and "font/lv" for level numbers,
// each a png of glyphs in one row and a plist naming every glyph's rectangle.
class FontSheets {
public:
    static void registerAll(AssetList& list);
};
