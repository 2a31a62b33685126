/*
 * Turns the opening of each level of one stage into numbered tiles and saves them as a series of
 * page images. The command entry checks its arguments, then the drawing loop fills one page at a
 * time, playing each level for a moment with a real renderer and copying the captured frame into
 * its slot. The director is a shared singleton, so the renderer is handed to it before each frame
 * and taken away again before its backend is destroyed. The first failure ends the run, and pages
 * saved by then stay on disk.
 */
#include "SimSheet.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "SimJudge.h"
#include "SimRun.h"
#include "cli/OptionReader.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"

namespace {

constexpr int kLevels = 60;
constexpr int kAcross = 3;
constexpr int kDown = 2;
constexpr int kTileW = 480;
constexpr int kTileH = 320;
constexpr int kGap = 12;
constexpr int kLabel = 30;  // the strip above a tile that holds its number
constexpr int kPixel = 3;   // a label's dot, in pixels

// Lets a surface free itself on every early return, including a half-filled page when a level
// fails.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Digits and the dash, five rows of three dots (a set small enough to keep here, so the sheet
// needs no font).
const char* glyph(char c) {
    // Each string holds its rows from top to bottom, so a dot is found at row * 3 + col; row 4,
    // column 2 is index 14, the last one.
    static const char* const digits[] = {
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == '-') return "000000111000000";
    return "000000000000000";
}

// x and y are the top left corner of the first character. Characters without a glyph come out
// blank but still take up their width.
void label(SDL_Surface* page, int x, int y, const std::string& text) {
    const Uint32 ink = SDL_MapRGB(page->format, 255, 230, 140);
    for (const char c : text) {
        const char* dots = glyph(c);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (dots[row * 3 + col] != '1') continue;
                SDL_Rect r{x + col * kPixel, y + row * kPixel, kPixel, kPixel};
                SDL_FillRect(page, &r, ink);
            }
        }
        // Three dots plus one empty column: 12 pixels a character, so "1-12" takes 48.
        x += 4 * kPixel;
    }
}

// The level as it starts: the first frame drawn.
Surface picture(const std::string& file, int stage, int index, const std::string& resources,
                std::string& error) {
    std::unique_ptr<engine::HeadlessBackend> backend =
        engine::HeadlessBackend::create(kTileW, kTileH, true, &error);
    if (!backend) return nullptr;
    SimOptions o;
    o.levelFile = file;
    o.stage = stage;
    o.index = index;
    o.resourcesDir = resources;
    // Only the opening is wanted, so the play is cut off after two frames at most.
    o.maxFrames = 2;
    SimRun run(o);
    Surface shot;
    SimRun::FrameHooks hooks;
    // Set for every frame: the director forgets its renderer when a play ends.
    hooks.before = [&](LevelLayer&) { engine::Director::getInstance()->setRenderer(backend->renderer()); };
    // Runs after each frame and replaces the surface held so far, so the last frame played is the
    // one returned.
    hooks.after = [&](LevelLayer&) {
        shot.reset(engine::Screenshot::capture(backend->sdlRenderer()->sdlRenderer(), &error));
    };
    run.setFrameHooks(hooks);
    SimResult result;
    const int code = run.play(result, error);
    // The backend owns the renderer and dies when this function returns; the director must not
    // keep pointing at it.
    engine::Director::getInstance()->setRenderer(nullptr);
    if (code != SimRun::EXIT_OK) return nullptr;
    // Covers a play that ended well but left no surface and no reason, so the caller always has a
    // message to print.
    if (!shot && error.empty()) error = "no picture of " + file;
    return shot;
}

}  // namespace

// The number goes between stem and extension; a name without an extension gets .png, so "a/sheet"
// becomes "a/sheet-3.png" for page 3.
std::string SimSheet::pageName(const std::string& out, int page) {
    const std::filesystem::path p(out);
    const std::string stem = p.stem().string();
    const std::string ext = p.has_extension() ? p.extension().string() : ".png";
    return (p.parent_path() / (stem + "-" + std::to_string(page) + ext)).string();
}

bool SimSheet::draw(const std::string& levels, int stage, const std::string& out,
                    const std::string& resources, std::string& error) {
    const int perPage = kAcross * kDown;
    // One more gap than there are tiles, so the margin also runs round the edge: 3 * 480 + 4 * 12
    // = 1488 wide and 2 * 350 + 3 * 12 = 736 high.
    const int width = kAcross * kTileW + (kAcross + 1) * kGap;
    const int height = kDown * (kTileH + kLabel) + (kDown + 1) * kGap;
    for (int page = 0; page * perPage < kLevels; ++page) {
        Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
        if (!sheet) {
            error = std::string("cannot make a page: ") + SDL_GetError();
            return false;
        }
        SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 28, 28, 36));
        for (int slot = 0; slot < perPage; ++slot) {
            const int index = page * perPage + slot;
            if (index >= kLevels) break;
            // Slots fill row by row. Slot 4 is column 1 of row 1: x = 12 + 492 = 504, y = 12 + 362
            // = 374.
            const int x = kGap + (slot % kAcross) * (kTileW + kGap);
            const int y = kGap + (slot / kAcross) * (kTileH + kLabel + kGap);
            // Centres the 15 pixel high text in its strip: (30 - 15) / 2 leaves 7 above it. Stage
            // and index count from 0, the label from 1.
            label(sheet.get(), x, y + (kLabel - 5 * kPixel) / 2,
                  std::to_string(stage + 1) + "-" + std::to_string(index + 1));
            const std::string file =
                (std::filesystem::path(levels) / (SimJudge::levelName(stage, index) + ".plist")).string();
            Surface shot = picture(file, stage, index, resources, error);
            if (!shot) return false;
            // The blit uses only the position of this rectangle and does not scale, so the backend
            // has to be created at exactly the tile size.
            SDL_Rect to{x, y + kLabel, kTileW, kTileH};
            SDL_BlitSurface(shot.get(), nullptr, sheet.get(), &to);
            std::fprintf(stderr, "\rdrawing %d-%d", stage + 1, index + 1);
        }
        if (!engine::Screenshot::saveSurface(sheet.get(), pageName(out, page + 1), &error)) return false;
    }
    std::fputc('\n', stderr);
    return true;
}

int SimSheet::main(const std::vector<std::string>& args, const std::string& defaultResources) {
    std::string levels = "content/levels";
    std::string resources = defaultResources;
    std::string out;
    int stage = -1;
    cli::OptionReader reader(args);
    std::string value;
    while (reader.next()) {
        const std::string& name = reader.name();
        if (name != "--stage" && name != "--out" && name != "--levels" && name != "--resources") {
            reader.unknown();
            break;
        }
        if (!reader.value(&value)) break;
        if (name == "--stage") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            // The end pointer rejects trailing text such as "2x"; a number too large for long is
            // clamped by strtol and then fails the range test.
            if (value.empty() || *end != '\0' || n < 1 || n > 4) reader.invalid("must be 1..4", value);
            stage = static_cast<int>(n) - 1;
        } else if (name == "--out") {
            out = value;
        } else if (name == "--levels") {
            levels = value;
        } else {
            resources = value;
        }
    }
    if (reader.failed()) {
        std::fprintf(stderr, "vexmoor-sim: %s\n", reader.error().c_str());
        return 2;
    }
    if (stage < 0 || out.empty()) {
        std::fprintf(stderr, "vexmoor-sim: sheet needs --stage S and --out FILE.png\n");
        return 2;
    }
    std::string error;
    if (!draw(levels, stage, out, resources, error)) {
        std::fprintf(stderr, "\nvexmoor-sim: %s\n", error.c_str());
        return 1;
    }
    // The 10 is 60 levels at six a page; it has to follow any change to kLevels, kAcross or kDown.
    std::printf("%s .. %s\n", pageName(out, 1).c_str(), pageName(out, 10).c_str());
    return 0;
}
