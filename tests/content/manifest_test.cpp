// Every resource name the game can ask for exists in the generated folder, in the form the engine
// reads: sprite sheets and particle files parse, sounds are real WAV/MP3, and pictures whose size
// shapes the game have exactly that size.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CNBarrierTable.h"
#include "CNBodyFactory.h"
#include "CNLoadingScene.h"
#include "CNTerrainTable.h"

namespace fs = std::filesystem;

namespace {
// Builds the lists of names the game uses and checks the generated files against them by reading
// the bytes directly, without the engine. pictures(), sounds() and kParticles supply the names;
// bytesOf() and pngSize() read the files; the tests then check presence, format, frame counts,
// sizes, sprite sheets, particle files and sound headers. Some lists are written out here, while
// others come from the game's own tables, so a changed table changes what is expected. Without a
// resource folder the fixture skips each test.
const std::string kRoot = std::string(VEXMOOR_RESOURCES) + "/iphone/";

// Fills one number into a pattern. The result is cut at 255 characters, far above the length of
// the names built here.
std::string fmt(const char* pattern, int a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

// The same for patterns with a string followed by a number; the number of arguments selects the
// overload.
std::string fmt(const char* pattern, const char* s, int a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, s, a);
    return buf;
}

// A file that cannot be opened yields an empty string, which pngSize() reports as {0, 0} and the
// sound test rejects by its size check.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Generated : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(kRoot))
            GTEST_SKIP() << "no generated resources at " << kRoot << " (build the vexmoor-resources target)";
    }
};

// Animation tables: prefix and frame count of every row.
struct Anim {
    // Path without the frame number: "enemy1/run/enemy1_run" stands for enemy1_run0000.png and the
    // frames after it.
    std::string prefix;
    // Numbering starts at 0, so 8 frames end at 0007.
    int frames;
};

// Returns 34 rows: the 16 written out here and six ninja actions for each of three ninjas. Both
// the list of pictures and the frame count test use them, so a changed count must be changed only
// here.
std::vector<Anim> animations() {
    std::vector<Anim> rows = {{"enemy1/dead1/enemy1_dead1", 9},
                              {"enemy1/run/enemy1_run", 8},
                              {"enemy2/dead1/enemy2_dead1", 1},
                              {"enemy2/ready/enemy2_ready", 4},
                              {"enemy2/defend/enemy2_defend", 4},
                              {"enemy3/dead1/enemy3_dead1", 10},
                              {"enemy3/ready/enemy3_ready", 4},
                              {"enemy3/gas/enemy3_gas", 6},
                              {"enemy4/dead1/enemy4_dead1", 1},
                              {"enemy4/ready/enemy4_ready", 1},
                              {"effect/tnt_explode/tnt_explode", 8},
                              {"effect/cage_close/cage_close", 14},
                              {"effect/cage_open/cage_open", 18},
                              {"effect/smoke/smoke", 8},
                              {"effect/baohu/baohu", 1},
                              {"effect/paojia/paojia", 1}};
    // The folder and the file prefix share one name, so the loop below uses it twice:
    // ninja/ninja0/ninja_one_stay/ninja_one_stay.
    const std::pair<const char*, int> ninja[6] = {{"ninja_one_stay", 3},  {"ninja_one_emit", 11},
                                                  {"ninja_tri_stay", 3},  {"ninja_tri_emit", 8},
                                                  {"ninja_bomb_stay", 3}, {"ninja_bomb_emit", 9}};
    for (int c = 0; c < 3; ++c)
        for (const auto& r : ninja)
            rows.push_back({"ninja/ninja" + std::to_string(c) + "/" + r.first + "/" + r.first, r.second});
    return rows;
}

// Pictures whose text is localised, and pictures the game puts labels on (same three names).
const char* kLocalized[] = {"help/help.png",          "finish/finish_win.png",    "finish/finish_failed.png",
                            "finish/finish_best.png", "gongyong/LOADING_new.png", "gongyong/music.png",
                            "gongyong/sound.png",     "gongyong/xian.png",        "message/accept lives.png",
                            "message/send lives.png", "ranking/score.png",        "ranking/stage.png",
                            "gongyong/atart1.png",    "gongyong/atart2.png",      "ranking/p_3.png",
                            "ranking/p_4.png",        "ranking/p_5.png",          "ranking/p_6.png"};

// Puts the suffix before the extension: "help/help.png" with "-zh" becomes "help/help-zh.png", and
// an empty suffix returns the name unchanged. The name must contain a dot.
std::string variant(const std::string& name, const char* suffix) {
    size_t dot = name.rfind('.');
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// Collects the fixed names first and then the numbered families, whose ranges are written as
// loops. Order does not matter to the callers, and a name listed twice would only be checked
// twice.
std::vector<std::string> pictures() {
    std::vector<std::string> n = {"scene/bg3_1.png",
                                  "scene/train.png",
                                  "scene/feiting.png",
                                  "scene/gs_1.png",
                                  "scene/gs_2.png",
                                  "scene/wall_left.png",
                                  "scene/wall_right.png",
                                  "scene/wall_top.png",
                                  "scene/eyeline.png",
                                  "scene/target.png",
                                  "scene/streak.png",
                                  "game/game_bar.png",
                                  "game/weapon_slot.png",
                                  "game/game_pause1.png",
                                  "game/game_pause2.png",
                                  "game/game_weapon_one.png",
                                  "game/game_weapon_tri.png",
                                  "game/game_weapon_bomb.png",
                                  "game/game_weapon_stab.png",
                                  "help/close1.png",
                                  "help/close2.png",
                                  "weapon/weapon_boomerang.png",
                                  "weapon/weapon_bomb.png",
                                  "weapon/weapon_stab.png",
                                  "weapon/paodan.png",
                                  "weapon/tnt.png",
                                  "weapon/paotong.png",
                                  "enemy2/shield.png",
                                  "digit/4/digit4_add.png",
                                  "finish/finish_bar.png",
                                  "finish/star_slot.png",
                                  "finish/finish_star.png",
                                  "finish/finish_home.png",
                                  "finish/finish_home2.png",
                                  "finish/finish_next.png",
                                  "finish/finish_next2.png",
                                  "pause/pause_bar.png",
                                  "pause/pause_menu.png",
                                  "pause/pause_menu2.png",
                                  "pause/pause_reset.png",
                                  "pause/pause_reset2.png",
                                  "pause/pause_resume.png",
                                  "pause/pause_resume2.png",
                                  "gongyong/loadingbg.png",
                                  "gongyong/bj.png",
                                  "gongyong/mban1.png",
                                  "gongyong/mban2.png",
                                  "gongyong/mban5-1.png",
                                  "gongyong/mban5-2.png",
                                  "gongyong/mban5-3.png",
                                  "gongyong/anniu1.png",
                                  "gongyong/anniu2.png",
                                  "gongyong/anniu3.png",
                                  "gongyong/anniu4.png",
                                  "gongyong/che.png",
                                  "gongyong/face.png",
                                  "gongyong/xinxi.png",
                                  "gongyong/weixin.png",
                                  "gongyong/ts_db.png",
                                  "gongyong/shezhi1.png",
                                  "gongyong/shezhi2.png",
                                  "gongyong/mban3.png",
                                  "gongyong/mban3_1.png",
                                  "gongyong/mban3_2.png",
                                  "gongyong/anniu7.png",
                                  "gongyong/anniu7_1.png",
                                  "gongyong/anniu7_2.png",
                                  "gongyong/dian1.png",
                                  "gongyong/dian2.png",
                                  "gongyong/fanhui1.png",
                                  "gongyong/fanhui2.png",
                                  "gongyong/getmore.png",
                                  "gongyong/anniu10.png",
                                  "gongyong/anniu11.png",
                                  "gongyong/anniu112.png",
                                  "gongyong/anniu13.png",
                                  "gongyong/anniu113.png",
                                  "gongyong/anniu5.png",
                                  "gongyong/anniu6.png",
                                  "gongyong/xin.png",
                                  "gongyong/onoff.png",
                                  "gongyong/onoff1.png",
                                  "gongyong/contact1.png",
                                  "gongyong/contact2.png",
                                  "menu/s_mban2.png",
                                  "menu/s_mban3.png",
                                  "menu/s_mban4.png",
                                  "menu/5.png",
                                  "stage/g1_anniu7.png",
                                  "stage/g1_anniu8.png",
                                  "stage/g1_xing1.png",
                                  "stage/g1_xing2.png",
                                  "shop/x_mban4.png",
                                  "shop/x_mban5.png",
                                  "shop/miaoshu.png",
                                  "shop/dian1.png",
                                  "shop/dian2.png",
                                  "message/accept.png",
                                  "message/tiao1.png",
                                  "message/face1.png",
                                  "message/face2.png",
                                  "message/xiaokuang.png",
                                  "message/dui.png",
                                  "ranking/p_1.png",
                                  "ranking/p_7.png",
                                  "ranking/p_9.png",
                                  "jr/j_lan.png",
                                  "jr/j_more3.png",
                                  "jr/j_more4.png",
                                  "barrier/iron5.png",
                                  "barrier/iron6.png"};
    // These four families share the range 1 to 4, so one loop names all of them.
    for (int i = 1; i <= 4; ++i) {
        n.push_back(fmt("scene/bg%d.png", i));
        n.push_back(fmt("scene/ground%d.png", i));
        n.push_back(fmt("menu/%d.png", i));
        n.push_back(fmt("barrier/rotary%d.png", i));
    }
    for (int i = 1; i <= 3; ++i) {
        n.push_back(fmt("scene/star_%d.png", i));
        n.push_back(fmt("shop/ren%d.png", i));
        n.push_back(fmt("ranking/%d.png", i));
    }
    // Each of the four sets has 2 + 15 + 2 + 8 = 27 pictures, 108 in all. The first set has no
    // number in its name: terrain_circle1.png, then terrain2_circle1.png.
    for (const char* set : {"terrain/terrain", "terrain/terrain2", "terrain/terrain3", "terrain/terrain4"}) {
        // The counts here and below are written out, whereas the size test takes them from
        // CNTerrainTable; a new variant in the table needs a change here too.
        for (int v = 1; v <= 2; ++v) n.push_back(fmt("%s_circle%d.png", set, v));
        for (int v = 1; v <= 15; ++v) n.push_back(fmt("%s_rectangle%d.png", set, v));
        for (int v = 1; v <= 2; ++v) n.push_back(fmt("%s_triangle%d.png", set, v));
        for (int v = 1; v <= 8; ++v) n.push_back(fmt("%s_slope%d.png", set, v));
    }
    // Glass, wood and stone are numbered from 1; the two iron pictures stand in the fixed list
    // because their numbers start at 5.
    for (int v = 1; v <= 5; ++v) n.push_back(fmt("barrier/glass%d.png", v));
    for (int v = 1; v <= 8; ++v) n.push_back(fmt("barrier/wood%d.png", v));
    for (int v = 1; v <= 5; ++v) n.push_back(fmt("barrier/stone%d.png", v));
    for (int d = 0; d <= 9; ++d) n.push_back(fmt("digit/4/digit4_%d.png", d));
    // These pictures lie directly in the resource folder, not in a subfolder.
    for (int d = 1; d <= 12; ++d) n.push_back(fmt("gt_zr%d.png", d));
    // Expands each row into its frames with four-digit numbers from 0, so a gap in the middle of
    // an animation is found by the presence test.
    for (const auto& a : animations())
        for (int i = 0; i < a.frames; ++i) n.push_back(fmt("%s%04d.png", a.prefix.c_str(), i));
    // Each name stands for three files: the plain one and those with the -zh and -ja suffixes.
    for (const char* l : kLocalized) {
        n.push_back(l);
        n.push_back(variant(l, "-zh"));
        n.push_back(variant(l, "-ja"));
    }
    // Kept out of kLocalized because this picture has a fourth form, -ko. The empty suffix adds
    // the plain name.
    for (const char* suffix : {"", "-zh", "-ja", "-ko"})
        n.push_back(variant("gongyong/aimguide.png", suffix));
    n.push_back("scene/aimdot.png");
    return n;
}

// The effects the loading scene preloads, the lobby's music and the throw cries.
std::vector<std::string> sounds() {
    // Copies the loading scene's own array, so an effect added there is checked without a change
    // here.
    std::vector<std::string> s(std::begin(CNLoadingScene::kEffects), std::end(CNLoadingScene::kEffects));
    s.push_back("bg_home.mp3");
    // Adds cast_weapon1.mp3 to cast_weapon3.mp3, which are tested in addition to the preloaded
    // array.
    for (int i = 1; i <= 3; ++i) s.push_back(fmt("cast_weapon%d.mp3", i));
    return s;
}

// Shared by the presence test and the particle test, so a new effect file listed here gets both
// checks.
const char* kParticles[] = {"pe_spark.plist", "pe_glass.plist",   "pe_wood.plist",
                            "pe_cover.plist", "pe_gunfire.plist", "pe_star.plist"};

// PNG width and height from the IHDR chunk; {0, 0} when the file is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    std::string b = bytesOf(path);
    // 24 bytes are the 8-byte signature, the chunk's 4-byte length, its 4-byte type, and two
    // 4-byte numbers. The size is tested first, so the reads below stay inside the string.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // PNG stores numbers with the highest byte first: 00 00 02 80 is 2 * 256 + 128 = 640. The cast
    // to uint8_t comes first because char may be signed, and a byte such as 0x80 would then spread
    // its sign over the upper bits.
    auto be32 = [&](size_t o) {
        return uint32_t(uint8_t(b[o])) << 24 | uint32_t(uint8_t(b[o + 1])) << 16 |
               uint32_t(uint8_t(b[o + 2])) << 8 | uint32_t(uint8_t(b[o + 3]));
    };
    // Width and height are the first two fields of IHDR, right after the length at offset 8 and
    // the type at offset 12.
    return {be32(16), be32(20)};
}
}  // namespace

TEST_F(Generated, EveryNamedFileExistsAndIsNotEmpty) {
    std::vector<std::string> names = pictures();
    for (const auto& s : sounds()) names.push_back(s);
    for (const char* p : kParticles) names.push_back(p);
    // Each sheet needs both its description and its picture, and neither is part of pictures().
    for (const char* sheet : {"font/shuzi.plist", "font/shuzi.png", "font/lv.plist", "font/lv.png"})
        names.push_back(sheet);
    // Missing names are collected, so one incomplete build gives one message with the total
    // instead of hundreds of failures.
    std::vector<std::string> missing;
    // The type is tested before the size because file_size() throws for a path that does not
    // exist.
    for (const auto& n : names)
        if (!fs::is_regular_file(kRoot + n) || fs::file_size(kRoot + n) == 0) missing.push_back(n);
    // GoogleTest evaluates the message only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST_F(Generated, EveryPictureIsAPng) {
    for (const auto& n : pictures()) {
        auto size = pngSize(kRoot + n);
        // pngSize() gives {0, 0} for anything without a PNG header, so a positive size also proves
        // the format.
        EXPECT_GT(size.first, 0u) << n;
        EXPECT_GT(size.second, 0u) << n;
    }
}

TEST_F(Generated, AnimationsHaveExactlyTheirFrameCount) {
    for (const auto& a : animations()) {
        // The last frame must exist: with 8 frames that is number 0007. The frames before it are
        // covered by the presence test.
        EXPECT_TRUE(fs::exists(kRoot + fmt("%s%04d.png", a.prefix.c_str(), a.frames - 1))) << a.prefix;
        // One past the end, 0008 for 8 frames, must be absent; otherwise the picture files and the
        // table disagree on the length.
        EXPECT_FALSE(fs::exists(kRoot + fmt("%s%04d.png", a.prefix.c_str(), a.frames)))
            << a.prefix << " has extra frames";
    }
}

TEST_F(Generated, SizesThatShapeTheGameAreExact) {
    // Unsigned like the result of pngSize(), so the comparisons below do not mix signs.
    struct Case {
        std::string name;
        uint32_t w, h;
    };
    // The fixed entries come first; the loops below add those whose size follows from the game's
    // tables. For an animation only frame 0000 is measured.
    std::vector<Case> cases = {
        {"weapon/tnt.png", 35, 35},
        {"effect/paojia/paojia0000.png", 30, 16},
        // The barrel's pivot (0.2, 0.5) and muzzle point (40, 10) need this frame.
        {"weapon/paotong.png", 50, 20},
        // The 35 x 35 cage sits at the bottom of a frame anchored at (0.5, 0.25), 6 points above its body.
        {"effect/cage_close/cage_close0000.png", 51, 94},
        {"effect/cage_open/cage_open0000.png", 51, 94},
        // Enemy frames: the body box ends at the bottom of the frame for its anchor.
        {"enemy1/run/enemy1_run0000.png", 40, 50},
        {"enemy2/ready/enemy2_ready0000.png", 40, 50},
        {"enemy3/ready/enemy3_ready0000.png", 32, 25},
        {"enemy4/ready/enemy4_ready0000.png", 30, 34},
        {"enemy2/shield.png", 48, 50},
        {"effect/baohu/baohu0000.png", 64, 64},
        // The heads-up bar's centre height is 17.5, the playfield floor is at 35.
        {"game/game_bar.png", 480, 35},
        {"scene/ground1.png", 640, 35},
    };
    // Barriers, rotary boards and terrain are drawn at the size of the shapes the game gives them.
    for (int material = 0; material < 4; ++material) {
        // Goes through the full range for each material, although not every combination is in use;
        // the size check below drops the unused ones.
        for (int variant = 0; variant < CNBarrierTable::kVariants; ++variant) {
            // The table gives float sizes, and the conversion to uint32_t drops any fraction, so
            // table sizes are expected to be whole numbers.
            const b2Vec2 size = CNBarrierTable::pictureSize(material, variant);
            if (size.x <= 0) continue;  // a row no level can name
            cases.push_back(
                {CNBarrierTable::imageName(material, variant), uint32_t(size.x), uint32_t(size.y)});
        }
    }
    // Sizes count from 0 but file names from 1: size 0 is barrier/rotary1.png. Only the length
    // varies; the height is 11 for all four.
    for (int size = 0; size < 4; ++size) {
        cases.push_back(
            {fmt("barrier/rotary%d.png", size + 1), uint32_t(CNBodyFactory::rotaryBoardLength(size)), 11});
    }
    for (int stage = 0; stage < 4; ++stage) {
        // The prefix depends on the stage alone, while the sizes below depend on shape and
        // variant, so the four stages must have pictures of equal size.
        const std::string prefix = CNTerrainTable::imagePrefix(stage);
        // Steps through the shapes as consecutive numbers, both ends included; a shape added
        // outside this range would not be measured.
        for (int shape = CNTerrainTable::CIRCLE; shape <= CNTerrainTable::SLOPE; ++shape) {
            for (int variant = 0; variant < CNTerrainTable::variantCount(shape); ++variant) {
                const b2Vec2 size = CNTerrainTable::pictureSize(shape, variant);
                cases.push_back(
                    {CNTerrainTable::imageName(prefix, shape, variant), uint32_t(size.x), uint32_t(size.y)});
            }
        }
    }
    for (const auto& c : cases) {
        // A missing file gives {0, 0} here and so fails both comparisons under its own name.
        auto size = pngSize(kRoot + c.name);
        EXPECT_EQ(size.first, c.w) << c.name;
        EXPECT_EQ(size.second, c.h) << c.name;
    }
    // Backgrounds cover a 16:9 window around the 480-point design width.
    for (int i = 1; i <= 4; ++i) EXPECT_GE(pngSize(kRoot + fmt("scene/bg%d.png", i)).first, 569u);
}

TEST_F(Generated, SpriteSheetsNameEveryGlyphInsideTheirPicture) {
    // Pairs a description with its picture and the frame names that must appear in it.
    struct Sheet {
        std::string plist, png;
        std::vector<std::string> frames;
    };
    // The two sheets use different names for their glyphs: plain digits here, digits with the
    // prefix shuzi in the next one.
    Sheet rank{"font/shuzi.plist", "font/shuzi.png", {"s.png", "_.png"}};
    Sheet level{"font/lv.plist", "font/lv.png", {"shuzis.png", "shuzi-.png"}};
    for (int d = 0; d <= 9; ++d) {
        rank.frames.push_back(fmt("%d.png", d));
        level.frames.push_back(fmt("shuzi%d.png", d));
    }
    for (const auto& sheet : {rank, level}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kRoot + sheet.plist).c_str())) << sheet.plist;
        // A property list dictionary is a flat run of siblings in which each key element is
        // followed by its value, so lookups here step from a key to the element after it.
        pugi::xml_node top = doc.child("plist").child("dict");
        std::map<std::string, pugi::xml_node> keys;
        // Moving on by the name "key" jumps over the value elements. The map stores the value node
        // itself, which stays valid only while doc exists.
        for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key"))
            keys[k.text().get()] = k.next_sibling();
        // Must come before the [] lookups below, which would insert an empty node for a missing
        // key and make the loops find nothing.
        ASSERT_TRUE(keys.count("frames") && keys.count("metadata")) << sheet.plist;
        auto png = pngSize(kRoot + sheet.png);
        std::map<std::string, std::string> frames;
        // The value of "frames" is a dictionary of dictionaries: the outer key is the glyph's name
        // and the inner entries describe it. Only the inner "frame" entry, its rectangle, is kept.
        for (pugi::xml_node k = keys["frames"].child("key"); k; k = k.next_sibling("key")) {
            pugi::xml_node d = k.next_sibling("dict");
            for (pugi::xml_node f = d.child("key"); f; f = f.next_sibling("key"))
                if (std::string(f.text().get()) == "frame")
                    frames[k.text().get()] = f.next_sibling("string").text().get();
        }
        for (const auto& name : sheet.frames) {
            // Fatal, because the lookup in the next check would otherwise add the missing name
            // with an empty text.
            ASSERT_TRUE(frames.count(name)) << sheet.plist << " lacks " << name;
            int x, y, w, h;
            // The rectangle is text of the form {{x,y},{w,h}}. For "{{2,4},{20,28}}" sscanf fills
            // 2, 4, 20 and 28 and returns 4; a smaller count means that the text has another form.
            ASSERT_EQ(std::sscanf(frames[name].c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4)
                << frames[name];
            // The signs are tested before the casts, since a negative sum would become a huge
            // unsigned number. The right and bottom edges may touch the border: x = 100 with w =
            // 20 fits a picture 120 wide.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && uint32_t(x + w) <= png.first &&
                        uint32_t(y + h) <= png.second)
                << sheet.plist << " " << name << " " << frames[name];
        }
        // Here each value is a simple element, so its text is enough.
        std::map<std::string, std::string> meta;
        for (pugi::xml_node k = keys["metadata"].child("key"); k; k = k.next_sibling("key"))
            meta[k.text().get()] = k.next_sibling().text().get();
        EXPECT_EQ(meta["format"], "2");
        // The description names its picture without a folder: font/shuzi.plist must say shuzi.png.
        EXPECT_EQ(meta["textureFileName"], fs::path(sheet.png).filename().string());
    }
}

TEST_F(Generated, ParticleFilesHaveEveryKeyAndTheirTexture) {
    // Starts with 24 single keys; the loop below adds four colours with four channels each, which
    // makes 40. Each name is put together from both parts, for example startColorVarianceAlpha.
    std::vector<std::string> required = {"maxParticles",
                                         "duration",
                                         "emissionRate",
                                         "particleLifespan",
                                         "particleLifespanVariance",
                                         "angle",
                                         "angleVariance",
                                         "speed",
                                         "speedVariance",
                                         "gravityx",
                                         "gravityy",
                                         "sourcePositionVariancex",
                                         "sourcePositionVariancey",
                                         "startParticleSize",
                                         "startParticleSizeVariance",
                                         "finishParticleSize",
                                         "finishParticleSizeVariance",
                                         "rotationStart",
                                         "rotationStartVariance",
                                         "rotationEnd",
                                         "rotationEndVariance",
                                         "blendFuncSource",
                                         "blendFuncDestination",
                                         "textureFileName"};
    for (const char* prefix : {"startColor", "startColorVariance", "finishColor", "finishColorVariance"})
        for (const char* c : {"Red", "Green", "Blue", "Alpha"}) required.push_back(std::string(prefix) + c);
    for (const char* file : kParticles) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kRoot + file).c_str())) << file;
        std::map<std::string, std::string> values;
        // In these files the settings lie directly in the top dictionary, so one pass collects
        // them all as text.
        for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
            values[k.text().get()] = k.next_sibling().text().get();
        // Not fatal, so one run reports all the keys a file lacks.
        for (const auto& key : required) EXPECT_TRUE(values.count(key)) << file << " lacks " << key;
        for (const char* blend : {"blendFuncSource", "blendFuncDestination"}) {
            // Compared as text, so the file must hold the plain number without spaces or decimals.
            std::set<std::string> gl = {"1", "770", "771"};
            EXPECT_TRUE(gl.count(values[blend])) << file << " " << blend << " = " << values[blend];
        }
        EXPECT_GT(std::stoi(values["maxParticles"]), 0) << file;
        // The texture is looked up in the folder that holds the particle files. Opening it as a
        // PNG proves that the name leads to a real picture.
        EXPECT_GT(pngSize(kRoot + values["textureFileName"]).first, 0u)
            << file << " texture " << values["textureFileName"];
    }
}

TEST_F(Generated, SoundsAreRealWavOrMp3) {
    for (const auto& name : sounds()) {
        std::string b = bytesOf(kRoot + name);
        // Fatal, because the header checks read fixed positions up to byte 43 and need them to
        // exist.
        ASSERT_GT(b.size(), 64u) << name;
        // The extension decides which format is expected; any other name in the list is taken for
        // an MP3.
        if (name.substr(name.size() - 4) == ".wav") {
            // WAV stores numbers with the lowest byte first, the reverse of PNG: E8 03 00 00 is 3
            // * 256 + 232 = 1000.
            auto le32 = [&](size_t o) {
                return uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8 |
                       uint32_t(uint8_t(b[o + 2])) << 16 | uint32_t(uint8_t(b[o + 3])) << 24;
            };
            EXPECT_EQ(b.substr(0, 4), "RIFF") << name;
            // The form type at offset 8 and the first chunk's name at offset 12 are checked
            // together; the trailing space belongs to the name "fmt ".
            EXPECT_EQ(b.substr(8, 8), "WAVEfmt ") << name;
            // The format code starts at offset 20, after 12 bytes of RIFF header and 8 bytes of
            // chunk header; 1 means uncompressed samples.
            EXPECT_EQ(uint8_t(b[20]), 1) << name << " is not PCM";
            // With a 16-byte format chunk the next one starts at 12 + 8 + 16 = 36. Requiring
            // "data" there also rules out extra chunks before the samples.
            EXPECT_EQ(b.substr(36, 4), "data") << name;
            // The RIFF size leaves out its own 8-byte header, and the data size below leaves out
            // all 44 header bytes. A file of 1044 bytes must therefore say 1036 and 1000, so a cut
            // file or trailing bytes fail.
            EXPECT_EQ(le32(4), b.size() - 8) << name;
            EXPECT_EQ(le32(40), b.size() - 44) << name;
        } else {
            // No tag in front: the file starts with an MPEG audio frame.
            EXPECT_EQ(uint8_t(b[0]), 0xFF) << name;
            // An MPEG frame begins with eleven set bits: all of the first byte and the top three
            // of the second. The mask 0xE0 ignores the other five, which vary with version and
            // layer; 0xFB, for example, gives 0xE0.
            EXPECT_EQ(uint8_t(b[1]) & 0xE0, 0xE0) << name;
        }
    }
}
