/*
 * Shows text as one textured quad, from a picture that SDL_ttf renders in memory. Setters that
 * change something call markDirty, which at once runs rasterise: it picks a font file for the
 * text, looks in a shared picture cache, and otherwise breaks the text into lines, shrinks it to
 * fit its box, composes the lines on an RGBA canvas and makes a texture of that. The getters and
 * draw read what rasterise left behind. The open fonts and the picture cache are shared by all
 * labels, each behind its own mutex.
 */
#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/core/Utf8.h"
#include "engine/io/Texture2D.h"

namespace engine {

namespace {
const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A real bold weight: CJK text stands as heavy as the bold Latin text beside it.
const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
// Faces of the collection, so that each script is drawn with its own glyph forms.
constexpr long kCjkFaceJapanese = 0, kCjkFaceKorean = 1, kCjkFaceChinese = 2;
// A boxed text too big for its box is drawn smaller, but never below this share of its size.
constexpr float kSmallestShrink = 0.5f;

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// Pictures of recent labels by everything that shapes them: a score bubble or a score that comes
// back is not laid out and rasterised again (that costs a good part of a frame). Bounded by the
// pixels kept; the pictures never change once made, so labels share them.
class RasterCache {
public:
    static constexpr std::size_t MAX_BYTES = 4u << 20;

    // Holds all that rasterise would otherwise work out, so a hit can fill a label's results
    // without opening a font.
    struct Picture {
        RefPtr<Texture2D> texture;
        float drawnSize = 0;
        Rect textBounds;
        bool fits = true;
    };

    bool find(const std::string& key, Picture& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = pictures_.find(key);
        if (found == pictures_.end()) return false;
        out = found->second;
        return true;
    }
    void keep(const std::string& key, const Picture& picture) {
        const std::size_t bytes =
            static_cast<std::size_t>(picture.texture->width()) * picture.texture->height() * 4;
        // The limit is 262144 bytes, a picture of 256 by 256 pixels. Larger ones are not kept, so
        // one big label cannot push out many small ones.
        if (bytes > MAX_BYTES / 16) return;
        std::lock_guard<std::mutex> lock(mutex_);
        // When the next picture would go over the limit the whole cache is emptied, with no record
        // of use to choose by. Labels hold their own references, so textures on show survive this.
        if (bytes_ + bytes > MAX_BYTES) {
            pictures_.clear();
            bytes_ = 0;
        }
        // Another label may have stored the same key since the lookup; the bytes are counted only
        // for a picture that really went in.
        if (pictures_.emplace(key, picture).second) bytes_ += bytes;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Picture> pictures_;
    std::size_t bytes_ = 0;
};

RasterCache& rasterCache() {
    // Never deleted, so it has no destructor that could run at exit before the last label is gone.
    static RasterCache* cache = new RasterCache();
    return *cache;
}

// Open fonts by (file, face, pixel size), kept for the whole run; SDL_ttf is initialised on first use.
TTF_Font* openFont(const std::string& file, long face, int size) {
    static std::mutex mutex;
    static auto* fonts =
        new std::map<std::tuple<std::string, long, int>, std::unique_ptr<TTF_Font, FontCloser>>();
    // Guards the map of fonts, not the use of the font that is returned. Entries are never erased,
    // so the returned pointer stays valid.
    std::lock_guard<std::mutex> lock(mutex);
    // A failed start is not remembered: the next call tries again.
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    auto key = std::make_tuple(file, face, size);
    auto it = fonts->find(key);
    if (it != fonts->end()) return it->second.get();
    // A font that cannot be opened is stored as null, so later calls for the same file, face and
    // size return null without trying the disk again.
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), size, face);
    (*fonts)[key].reset(font);
    return font;
}

// Decodes UTF-8 into code points; invalid or cut-off sequences become U+FFFD.
std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        char32_t cp;
        // The top bits of the first byte give the number of bytes that follow; the rest are the
        // high bits of the code point. For C3 A9, C3 gives one more byte and the value 3, and (3
        // << 6) | 0x29 is E9.
        if (c < 0x80) {
            extra = 0, cp = c;
        } else if ((c >> 5) == 6) {
            extra = 1, cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            extra = 2, cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            extra = 3, cp = c & 0x07;
        } else {
            // A byte that cannot start a sequence, such as a stray continuation byte, is replaced
            // on its own.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the string, or the loop below would read
        // past its end.
        bool ok = i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the first byte is given up, so a valid character right after a broken sequence
            // is still found.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Takes the half-open range from..to, so equal bounds give an empty string.
std::string encode(const std::vector<char32_t>& cps, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) appendUtf8(out, cps[i]);
    return out;
}

// Covers Hangul, kana and full-width forms as well as Han. A line may be broken after such a
// character without a blank, and one of them in a text selects the CJK font for all of it.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Measures the string as a whole. Empty text and a failed measurement both count as width 0.
int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool isHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF);
}

bool isKana(char32_t c) {
    return c >= 0x3040 && c <= 0x30FF;
}

// The collection face for a text: Hangul reads as Korean, kana as Japanese, other Han as Chinese.
long cjkFaceFor(const std::vector<char32_t>& cps) {
    // Han characters decide nothing by themselves, so the search goes on past them: two Han
    // followed by kana give the Japanese face. The first Hangul or kana settles it.
    for (char32_t c : cps) {
        if (isHangul(c)) return kCjkFaceKorean;
        if (isKana(c)) return kCjkFaceJapanese;
    }
    return kCjkFaceChinese;
}

// Splits one paragraph into lines no wider than maxWidth: at blanks, between CJK characters, or
// inside a word that alone is too wide (true then: the text does not really fit).
bool wrapParagraph(TTF_Font* font, const std::vector<char32_t>& cps, float maxWidth,
                   std::vector<std::string>& lines) {
    bool brokeWord = false;
    std::size_t start = 0;
    while (start < cps.size()) {
        std::size_t end = start, lastBreak = std::string::npos;
        while (end < cps.size()) {
            // The line grows while it still fits. The test end > start lets the first character in
            // at any width, so each round uses up at least one and the loop ends.
            if (textWidth(font, encode(cps, start, end + 1)) > maxWidth && end > start) break;
            // Remembers the last place where this line may end, a blank or a CJK character that
            // still fitted.
            if (cps[end] == ' ' || isCjk(cps[end])) lastBreak = end;
            ++end;
        }
        // With room for four letters, "ab cd" overflows at d and goes back to the blank, giving
        // "ab" and "cd". A blank at the very start is no place to break, as it would leave an
        // empty line.
        if (end < cps.size() && !isCjk(cps[end]) && lastBreak != std::string::npos &&
            (cps[lastBreak] != ' ' || lastBreak > start)) {
            // Break at (and drop) the last blank, or after the last CJK character.
            end = cps[lastBreak] == ' ' ? lastBreak : lastBreak + 1;
        } else if (end < cps.size() && cps[end] != ' ' && !isCjk(cps[end]) && !isCjk(cps[end - 1])) {
            // Reached when the line holds no usable break, so the cut falls between two characters
            // of one word: "abcdef" with room for four becomes "abcd" and "ef". Before a CJK
            // character, or right after one, a cut is no broken word.
            brokeWord = true;
        }
        lines.push_back(encode(cps, start, end));
        start = end;
        while (start < cps.size() && cps[start] == ' ') ++start;
    }
    // An empty paragraph still yields a line, so blank lines keep their height.
    if (cps.empty()) lines.emplace_back();
    return brokeWord;
}

// The text broken into lines at one font size, and how much room it takes.
struct TextLayout {
    std::vector<std::string> lines;
    int widest = 0;
    int height = 0;
    bool brokeWord = false;
};

TextLayout layOut(TTF_Font* font, const std::vector<char32_t>& cps, float boxWidth) {
    TextLayout layout;
    std::size_t start = 0;
    // Runs one step past the end so that the last paragraph is closed like the others. "a\n" gives
    // two lines, the second one empty. A width of 0 or less means no box, and then only line feeds
    // break the text.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        std::vector<char32_t> paragraph(cps.begin() + static_cast<long>(start),
                                        cps.begin() + static_cast<long>(i));
        if (boxWidth > 0)
            layout.brokeWord |= wrapParagraph(font, paragraph, boxWidth, layout.lines);
        else
            layout.lines.push_back(encode(paragraph, 0, paragraph.size()));
        start = i + 1;
    }
    for (auto& line : layout.lines) layout.widest = std::max(layout.widest, textWidth(font, line));
    // rasterise places its lines with the same line skip, at least 1; the two must agree or the
    // vertical alignment goes wrong.
    layout.height = std::max(1, TTF_FontLineSkip(font)) * static_cast<int>(layout.lines.size());
    return layout;
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size::ZERO, HAlignment::LEFT, VAlignment::TOP);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, HAlignment hAlignment, VAlignment vAlignment) {
    return createAutoreleased<Label>([&](Label& l) {
        return l.initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

// The fields are set directly and not through the setters, so the text is rasterised once. It
// returns true even when no picture could be made.
bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, HAlignment hAlignment, VAlignment vAlignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    markDirty();
    return true;
}

// After a setter dirty_ is already clear, because markDirty rasterises at once. rasterise is const
// and fills in the results, so const getters can call it.
bool Label::textFitsBox() const {
    if (dirty_) rasterise();
    return fitsBox_;
}

float Label::getDrawnFontSize() const {
    if (dirty_) rasterise();
    return drawnFontSize_;
}

Rect Label::getTextBounds() const {
    if (dirty_) rasterise();
    return textBounds_;
}

std::string Label::fontFileFor(const std::string& fontName, const std::string& text) {
    (void)fontName;  // Every system font name the game uses maps to the same bold face.
    // One CJK character moves the whole text to the CJK font, its Latin letters included.
    for (char32_t c : decode(text))
        if (isCjk(c)) return kCjkFont;
    return kLatinFont;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    markDirty();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    markDirty();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    markDirty();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    markDirty();
}

void Label::setHorizontalAlignment(HAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    markDirty();
}

void Label::setVerticalAlignment(VAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    markDirty();
}

void Label::markDirty() {
    // Rasterised now: the content size must be right as soon as the text is set.
    dirty_ = true;
    rasterise();
    // Without a texture a boxed label keeps the size of its box, while one without a width shrinks
    // to zero in the next step.
    const_cast<Label*>(this)->setContentSize(texture_ ? texture_->getContentSize() : dimensions_);
    if (texture_ == nullptr && dimensions_.width <= 0) setContentSize(Size::ZERO);
}

Texture2D* Label::getTexture() const {
    if (dirty_) rasterise();
    return texture_.get();
}

void Label::rasterise() const {
    dirty_ = false;
    ++renderCount_;
    // From here to fitsBox_ the results are reset, so an early return below leaves no texture or
    // bounds of the previous text behind.
    texture_ = nullptr;
    drawnFontSize_ = fontSize_;
    textBounds_ = Rect();
    fitsBox_ = true;
    // Fonts are opened at whole sizes: 17.6 becomes 18, and anything that rounds below 1 becomes
    // 1.
    const int size = std::max(1, static_cast<int>(std::lround(fontSize_)));
    const std::vector<char32_t> cps = decode(text_);
    std::string fontFile = fontFileFor(fontName_, text_);
    long face = fontFile == kCjkFont ? cjkFaceFor(cps) : 0;
    char shape[96];
    std::snprintf(shape, sizeof shape, "%ld %d %.3f %.3f %d %d|", face, size,
                  static_cast<double>(dimensions_.width), static_cast<double>(dimensions_.height),
                  static_cast<int>(hAlignment_), static_cast<int>(vAlignment_));
    // Holds what shapes the picture: file, face, rounded size, box and alignments. The text comes
    // last, so no character in it can be taken for another field. Colour and opacity are left out
    // because they are applied in draw.
    const std::string key = fontFile + '|' + shape + text_;
    RasterCache::Picture cached;
    if (rasterCache().find(key, cached)) {
        texture_ = cached.texture;
        drawnFontSize_ = cached.drawnSize;
        textBounds_ = cached.textBounds;
        fitsBox_ = cached.fits;
        return;
    }
    // If the chosen file cannot be opened, the Latin font stands in. The key still names the first
    // choice, so the next label with this text builds the same key and finds the picture.
    if (!openFont(fontFile, face, size)) fontFile = kLatinFont, face = 0;
    TTF_Font* font = openFont(fontFile, face, size);
    // Empty text without a box has nothing to show. With a box width it goes on and gets a
    // transparent picture.
    if (!font || (text_.empty() && dimensions_.width <= 0)) return;

    // A boxed text that would be cut (a word broken, a line wider than the box, lines below it) is
    // drawn smaller until it fits, down to half its size.
    int drawnSize = size;
    TextLayout layout = layOut(font, cps, dimensions_.width);
    auto cut = [this](const TextLayout& l) {
        // Without a box width nothing counts as cut. The box is rounded up like the picture
        // itself, so in a box 99.5 wide a line of 100 pixels still fits.
        if (dimensions_.width <= 0) return false;
        return l.brokeWord || l.widest > std::ceil(dimensions_.width) ||
               (dimensions_.height > 0 && l.height > std::ceil(dimensions_.height));
    };
    // Size 20 may go down to 10, and size 21 to 11, as the half is rounded up.
    const int smallest = std::max(1, static_cast<int>(std::ceil(size * kSmallestShrink)));
    // Each step lays the text out again, since a smaller font also moves the line breaks. If a
    // smaller font cannot be opened, font, layout and drawnSize still belong together from the
    // step before.
    while (cut(layout) && drawnSize > smallest) {
        TTF_Font* smaller = openFont(fontFile, face, drawnSize - 1);
        if (!smaller) break;
        --drawnSize;
        font = smaller;
        layout = layOut(font, cps, dimensions_.width);
    }
    fitsBox_ = !cut(layout);
    drawnFontSize_ = static_cast<float>(drawnSize);
    const std::vector<std::string>& lines = layout.lines;
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    const int widest = layout.widest;
    int width = dimensions_.width > 0 ? static_cast<int>(std::ceil(dimensions_.width)) : widest;
    const int textHeight = layout.height;
    int height = dimensions_.height > 0 ? static_cast<int>(std::ceil(dimensions_.height)) : textHeight;
    if (width <= 0 || height <= 0) return;
    // A texture no backend could upload; the text is cut at the edge instead.
    const int kMaxSide = 8192;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);

    // Four bytes a pixel, all zero: transparent wherever no text is drawn.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * height * 4, 0);
    int top = 0;
    // Text taller than the box gives a negative top: 60 in a box of 40 gives -10, so 10 rows are
    // lost above and 10 below. Aligned to the top it loses rows only below, aligned to the bottom
    // only above.
    if (vAlignment_ == VAlignment::CENTER) top = (height - textHeight) / 2;
    if (vAlignment_ == VAlignment::BOTTOM) top = height - textHeight;
    SDL_Color white{255, 255, 255, 255};
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Nothing to render, but the line keeps its place because y0 is worked out from its index.
        if (lines[li].empty()) continue;
        // Rendered in white, and draw puts the label's colour on the vertices, so a change of
        // colour needs no new picture.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[li].c_str(), white);
        if (!rendered) continue;
        // RGBA32 means the byte order R, G, B, A on every platform, so the alpha is always src[3]
        // below.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) continue;
        int left = 0;
        if (hAlignment_ == HAlignment::CENTER) left = (width - rgba->w) / 2;
        if (hAlignment_ == HAlignment::RIGHT) left = width - rgba->w;
        int y0 = top + static_cast<int>(li) * lineSkip;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            int cy = y0 + y;
            if (cy < 0 || cy >= height) continue;
            // Rows are pitch bytes apart, which may be more than four times the width.
            const auto* row =
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                int cx = left + x;
                // Together with the row test above, this drops whatever falls outside the canvas;
                // a line wider than the picture gives a negative left when centred or aligned
                // right.
                if (cx < 0 || cx >= width) continue;
                std::uint8_t* dst = &canvas[(static_cast<std::size_t>(cy) * width + cx) * 4];
                const std::uint8_t* src = row + x * 4;
                dst[0] = 255;
                dst[1] = 255;
                dst[2] = 255;
                // A line's surface can be taller than the line skip and so overlap its neighbour.
                // Taking the larger alpha keeps its empty rows from wiping out glyphs already
                // drawn.
                dst[3] = std::max(dst[3], src[3]);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    // The inked part of the picture, y upwards: what a reader sees of the text, for layout checks.
    int inkLeft = width, inkRight = -1, inkTop = height, inkBottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (canvas[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 0) continue;
            inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        }
    }
    // Canvas rows count downwards and the bounds upwards. In a picture 40 high with ink in rows 10
    // to 29, the bottom edge is 40 - 1 - 29 = 10 and the height 20.
    if (inkRight >= 0)
        textBounds_ =
            Rect(static_cast<float>(inkLeft), static_cast<float>(height - 1 - inkBottom),
                 static_cast<float>(inkRight - inkLeft + 1), static_cast<float>(inkBottom - inkTop + 1));
    texture_ = RefPtr<Texture2D>::adopt(new Texture2D());
    // The canvas is moved away here, so everything read from it has to come earlier. A picture is
    // cached only if the texture took the pixels.
    if (texture_->initWithPixels(width, height, std::move(canvas)))
        rasterCache().keep(key, RasterCache::Picture{texture_, drawnFontSize_, textBounds_, fitsBox_});
}

void Label::draw(Renderer& renderer, const AffineTransform& world) {
    Texture2D* texture = getTexture();
    std::uint8_t alpha = getDisplayedOpacity();
    if (!texture || alpha == 0) return;
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // Corners run lower left, lower right, upper left, upper right. The canvas has its top row
    // first, so the lower corners take v = 1.
    Vec2 corner[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Color3B c = getDisplayedColor();
    DrawColor color{c.r, c.g, c.b, alpha};
    // Two triangles that share the edge between lower right and upper left, both wound the same
    // way.
    const int order[6] = {0, 1, 2, 1, 3, 2};
    DrawVertex v[6];
    for (int i = 0; i < 6; ++i) {
        Vec2 p = world.apply(corner[order[i]]);
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].color = color;
        v[i].u = uv[order[i]][0];
        v[i].v = uv[order[i]][1];
    }
    renderer.drawTriangles(texture, v, 6, BlendFunc::alpha());
}

}  // namespace engine
