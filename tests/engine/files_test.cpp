/*
 * Checks the engine's file handling against real files: lookup of names, plist parsing, picture
 * decoding, and the caches of textures, sprite frames and animations. A typical test writes its
 * input into a temporary directory, points the shared FileUtils at it, then loads by bare name and
 * compares. The root has to be set before such a load, since that is what turns a name into a
 * path. The last test stands outside the fixture and undoes its own changes to shared state.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include "EngineTest.h"
#include "engine/actions/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Value.h"
#include "engine/io/PlistReader.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/Texture2D.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class FilesTest : public EngineTest {
protected:
    FileUtils* files() { return FileUtils::getInstance(); }

    // A 4x2 picture whose pixel (x, y) has red = 10x + y + 1.
    std::string writePicture(const std::string& name) {
        // Rows are appended from the top down, 4 bytes to a pixel, so pixel (x, y) starts at byte
        // (4y + x) * 4. Every pixel gets a different red, which lets one byte show whether rows or
        // columns were mixed up.
        std::vector<std::uint8_t> px;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                px.insert(px.end(), {static_cast<std::uint8_t>(10 * x + y + 1), 0, 0, 255});
        RefPtr<Texture2D> t = Texture2D::createWithPixels(4, 2, px);
        writeFile(name, "");
        std::string path = tempDir_ + "/" + name;
        EXPECT_TRUE(t->saveToFile(path));
        return path;
    }
};

TEST_F(FilesTest, TheResourceDirectoryIsSearchedFirstInEverySearchPath) {
    writeFile("res/iphone/a.png", "iphone a");
    writeFile("res/a.png", "root a");
    writeFile("res/b.png", "root b");
    writeFile("extra/c.txt", "extra c");
    files()->setResourceRoot(tempDir_ + "/res");
    files()->setResourceDirectory("iphone");
    files()->addSearchPath(tempDir_ + "/extra");
    // a.png exists in both places and the iphone copy wins. b.png has no such copy and falls back
    // to the root, and c.txt is reached through the added path, which has no iphone folder at all.
    EXPECT_EQ(files()->getStringFromFile("a.png"), "iphone a");
    EXPECT_EQ(files()->getStringFromFile("b.png"), "root b");
    EXPECT_EQ(files()->getStringFromFile("c.txt"), "extra c");
    // A failed lookup is reported as an empty string, so callers have to test for that before
    // using the path.
    EXPECT_EQ(files()->fullPathForFilename("nope.png"), "");
    EXPECT_TRUE(files()->isFileExist("b.png"));
    EXPECT_FALSE(files()->isFileExist("iphone"));  // directories are not files
}

TEST_F(FilesTest, ARelativeResourceRootIsHeldInFullSoAFoundPathIsFoundAgain) {
    writeFile("res/iphone/a.plist", "iphone a");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(tempDir_);
    // The directory is read back from the system rather than taken from tempDir_, because the two
    // may be spelled differently, for instance when a symbolic link lies on the way.
    const std::string here = std::filesystem::current_path().string();
    files()->setResourceRoot("res");
    files()->setResourceDirectory("iphone");
    const std::string found = files()->fullPathForFilename("a.plist");
    // The working directory belongs to the whole process, so it is put back as soon as the lookup
    // is done. It also means the second lookup below runs from a different directory than the
    // first.
    std::filesystem::current_path(before);
    EXPECT_EQ(found, here + "/res/iphone/a.plist");
    // a caller that looks the found path up again (from anywhere) still finds the file
    EXPECT_EQ(files()->getStringFromFile(found), "iphone a");
}

TEST_F(FilesTest, MissingFilesGiveEmptyResultsAndTheMessageOnlyWhenSwitchedOn) {
    files()->setResourceRoot(tempDir_);
    files()->setPopupNotify(false);
    EXPECT_EQ(files()->getStringFromFile("gone.txt"), "");
    // With the switch off, the failed read above must leave no message behind.
    EXPECT_TRUE(MessageBox::shown().empty());
    files()->setPopupNotify(true);
    EXPECT_TRUE(files()->getDataFromFile("gone.txt").empty());
    // Counted before the sprite and plist loads below, which miss their files too and could add
    // messages of their own.
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_THAT(MessageBox::shown()[0].text, ::testing::HasSubstr("gone.txt"));
    EXPECT_EQ(Sprite::create("gone.png"), nullptr);
    EXPECT_TRUE(PlistReader::dictionaryFromFile("gone.plist").empty());
}

TEST_F(FilesTest, WritesReplaceFilesAndCreateFolders) {
    // A relative name is taken from the writable path, and the missing folders sub and dir are
    // made on the way.
    EXPECT_TRUE(files()->writeStringToFile("one", "sub/dir/f.txt"));
    EXPECT_TRUE(files()->writeStringToFile("two", "sub/dir/f.txt"));
    EXPECT_EQ(readFile(tempDir_ + "/sub/dir/f.txt"), "two");
    // No .tmp neighbour of the target may remain once a write has returned.
    EXPECT_FALSE(files()->isFileExist(tempDir_ + "/sub/dir/f.txt.tmp"));
    EXPECT_EQ(files()->getWritablePath(), tempDir_ + "/");
}

TEST_F(FilesTest, PlistValuesOfEveryKindParse) {
    writeFile("level.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>name</key><string>Level 1</string>
  <key>count</key><integer>12</integer>
  <key>ratio</key><real>0.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><string>2x</string><dict><key>k</key><string>v</string></dict></array>
</dict></plist>)");
    files()->setResourceRoot(tempDir_);
    ValueMap map = PlistReader::dictionaryFromFile("level.plist");
    EXPECT_EQ(map["name"].asString(), "Level 1");
    EXPECT_EQ(map["count"].asInt(), 12);
    EXPECT_EQ(map["ratio"].asFloat(), 0.5f);
    EXPECT_TRUE(map["on"].asBool());
    EXPECT_FALSE(map["off"].asBool());
    const ValueVector& list = map["list"].asValueVector();
    ASSERT_EQ(list.size(), 3u);
    // The entry is the string 2x, and reading it as a number takes the leading digits and stops at
    // the x.
    EXPECT_EQ(list[1].asInt(), 2);
    EXPECT_EQ(list[2].asValueMap().at("k").asString(), "v");
}

// A file read again and again is parsed once, and read afresh once it has changed.
TEST_F(FilesTest, RememberedPlistsFollowChangesOfTheFile) {
    const auto plist = [](const std::string& value) {
        return "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>" + value +
               "</integer></dict></plist>";
    };
    const std::string path = writeFile("spark.plist", plist("12"));
    files()->setResourceRoot(tempDir_);
    // Asked twice with the file untouched, so the second answer has to match the first.
    EXPECT_EQ(PlistReader::cachedDictionaryFromFile("spark.plist")["maxParticles"].asInt(), 12);
    EXPECT_EQ(PlistReader::cachedDictionaryFromFile("spark.plist")["maxParticles"].asInt(), 12);
    // Going from 12 to 345 makes the file one byte longer, so its size alone gives the change
    // away.
    writeFile("spark.plist", plist("345"));  // another size
    EXPECT_EQ(PlistReader::cachedDictionaryFromFile("spark.plist")["maxParticles"].asInt(), 345);
    writeFile("spark.plist", plist("678"));  // the same size, a later change time
    // 678 is as long as 345, so only the change time can tell the two files apart. It is moved on
    // by two seconds because two quick writes may get the same stamp on a file system with a
    // coarse clock.
    const auto later = std::filesystem::last_write_time(path) + std::chrono::seconds(2);
    std::filesystem::last_write_time(path, later);
    EXPECT_EQ(PlistReader::cachedDictionaryFromFile("spark.plist")["maxParticles"].asInt(), 678);
    std::filesystem::remove(path);
    // Once the file is gone the remembered contents must not be served in its place.
    EXPECT_TRUE(PlistReader::cachedDictionaryFromFile("spark.plist").empty());
}

TEST_F(FilesTest, MalformedPlistsGiveEmptyResults) {
    // In order: no text, no markup, a string closed by the wrong tag, a root that is an array
    // instead of a dictionary, and a document that ends too early. Each gives an empty map, so a
    // caller cannot tell them from an empty dictionary.
    const char* bad[] = {"", "not xml", "<plist><dict><key>a</key><string>x</dict></plist>",
                         "<plist><array/></plist>", "<plist><dict><key>a</key>"};
    for (const char* text : bad) EXPECT_TRUE(PlistReader::dictionaryFromString(text).empty()) << text;
    // Nesting 5000 levels deep must also end in an empty map, where a reader recursing without a
    // limit could run out of stack.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    EXPECT_TRUE(PlistReader::dictionaryFromString("<plist>" + deep + "</plist>").empty());
}

TEST_F(FilesTest, RandomlyDamagedPlistsNeverCrash) {
    const std::string good = R"(<plist><dict><key>frames</key><dict><key>a.png</key><dict>
<key>frame</key><string>{{1,2},{3,4}}</string><key>rotated</key><true/></dict></dict>
<key>n</key><array><integer>1</integer><real>2.5</real><false/></array></dict></plist>)";
    // A fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    Random::shared()->setSeed(99);
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = good;
        int edits = Random::shared()->nextInt(1, 6);
        for (int e = 0; e < edits; ++e) {
            // Both bounds of nextInt can come up, hence the size less one. That needs a text of at
            // least one character, which the check at the end of the loop keeps true.
            std::size_t at =
                static_cast<std::size_t>(Random::shared()->nextInt(0, static_cast<int>(damaged.size()) - 1));
            switch (Random::shared()->nextInt(0, 2)) {
                case 0:
                    damaged[at] = static_cast<char>(Random::shared()->nextInt(0, 255));
                    break;
                case 1:
                    // Near the end of the text fewer characters may be left than asked for, and
                    // erase then stops at the end.
                    damaged.erase(at, static_cast<std::size_t>(Random::shared()->nextInt(1, 20)));
                    break;
                default:
                    // Copies up to 15 characters from nearer the start into this place, which
                    // repeats or splits tags. Since at / 2 is never beyond at, the start lies
                    // inside the text.
                    damaged.insert(at, damaged.substr(at / 2, 15));
            }
            if (damaged.empty()) damaged = "<";
        }
        // There is nothing to compare, as damaged text may still parse into something. Reading
        // every surviving value as several types also sends the conversions through values of the
        // wrong kind.
        ValueMap map = PlistReader::dictionaryFromString(damaged);
        for (auto& entry : map) {
            (void)entry.second.asInt();
            (void)entry.second.asString();
            for (auto& inner : entry.second.asValueMap()) (void)inner.second.asFloat();
        }
    }
}

TEST_F(FilesTest, EngineNumberConversionIsLikeAtoi) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42", 42}, {"  -7", -7}, {"12abc", 12}, {"abc", 0},
                 {"", 0},    {"+3", 3},    {"3.9", 3},    {"99999999999", INT_MAX}};
    // Leading spaces and one sign are accepted, and reading stops at the first character that does
    // not fit: 3.9 gives 3 and 12abc gives 12. Text without digits gives 0, and a number too large
    // for an int is held at INT_MAX instead of wrapping round.
    for (const Case& c : cases) EXPECT_EQ(Value(c.text).asInt(), c.value) << c.text;
    // Numbers turn into text without padding: no trailing zeros after 1.5 and no decimal point
    // after 3.
    EXPECT_EQ(Value(1.5).asString(), "1.5");
    EXPECT_EQ(Value(3).asString(), "3");
    EXPECT_EQ(Value(std::size_t{7}).asInt(), 7);
    EXPECT_EQ(Value(3u).asInt(), 3);
    EXPECT_EQ(Value("2.25").asFloat(), 2.25f);
}

TEST_F(FilesTest, PicturesDecodeWithoutADisplay) {
    writePicture("pic.png");
    files()->setResourceRoot(tempDir_);
    Sprite* sprite = Sprite::create("pic.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    Texture2D* texture = sprite->getTexture();
    EXPECT_EQ(texture->pixels()[0], 1);             // (0, 0): the top row comes first
    // Row 1 starts after 4 pixels, so the byte is (4 + 3) * 4 = 28, and its red is 10 * 3 + 1 + 1
    // = 32.
    EXPECT_EQ(texture->pixels()[(4 + 3) * 4], 32);  // (3, 1)
    // Getting the same object back shows that the sprite loaded its picture through this cache,
    // under the same name.
    EXPECT_EQ(TextureCache::getInstance()->addImage("pic.png"), texture);
    writeFile("broken.png", "not a png");
    // A file that exists but does not decode gives null, just like a missing one.
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
}

TEST_F(FilesTest, ReloadingReadsFilePicturesAgainAndKeepsWhatCannotBeRead) {
    // What a lost GL context asks for: every picture from its file again, with a new version.
    writePicture("pic.png");
    writePicture("gone.png");
    files()->setResourceRoot(tempDir_);
    Texture2D* pic = TextureCache::getInstance()->addImage("pic.png");
    Texture2D* gone = TextureCache::getInstance()->addImage("gone.png");
    ASSERT_TRUE(pic && gone);
    // This texture is made from bytes and has no file behind it, so a reload has nothing to read
    // for it.
    RefPtr<Texture2D> made = Texture2D::createWithPixels(1, 1, {9, 9, 9, 255});
    TextureCache::getInstance()->addTexture("made", made.get());
    // The versions are noted before anything changes, as the checks compare against them and not
    // against fixed numbers.
    const unsigned picVersion = pic->version(), goneVersion = gone->version();
    std::vector<std::uint8_t> px(4 * 2 * 4, 0);
    px[0] = 77;
    px[3] = 255;
    // Replaces the file behind pic with a picture of the same size whose first red is 77 instead
    // of 1.
    ASSERT_TRUE(Texture2D::createWithPixels(4, 2, px)->saveToFile(tempDir_ + "/pic.png"));
    writeFile("gone.png", "no longer a picture");

    // Of the three cached textures only pic counts: gone no longer decodes and made has no file.
    EXPECT_EQ(TextureCache::getInstance()->reloadAllTextures(), 1u);
    EXPECT_GT(pic->version(), picVersion);
    // Read through the old pointer: the texture is refilled in place, so whoever already holds it
    // gets the new pixels.
    EXPECT_EQ(pic->pixels()[0], 77);
    // A failed reload leaves both the version and the old pixels alone. The 1 is the first red
    // that writePicture stored.
    EXPECT_EQ(gone->version(), goneVersion);
    EXPECT_EQ(gone->pixels()[0], 1);
    EXPECT_EQ(made->pixels()[0], 9);
}

TEST_F(FilesTest, SpriteSheetFramesKeepRectanglesOffsetsAndRotation) {
    writePicture("sheet.png");
    writeFile("sheet.plist", R"(<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>plain.png</key><dict>
      <key>frame</key><string>{{1,0},{2,2}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{2,2}</string></dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key><string>{1,-1}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{5,5}</string></dict>
    <key>turned.png</key><dict>
      <key>frame</key><string>{{2,0},{2,1}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/><key>sourceSize</key><string>{2,1}</string></dict>
    <key>broken.png</key><dict><key>frame</key><string>garbage</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string><key>size</key><string>{4,2}</string></dict>
</dict></plist>)");
    files()->setResourceRoot(tempDir_);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    // A frame whose rectangle cannot be read is left out, while the rest of the sheet still loads.
    EXPECT_EQ(cache->spriteFrameByName("broken.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("absent.png"), nullptr);

    SpriteFrame* plain = cache->spriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(1, 0, 2, 2));
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    // Only 1x1 is stored in the sheet, but the sprite reports the 5x5 source size, so trimming
    // does not alter layout.
    EXPECT_EQ(trimmed->getContentSize(), Size(5, 5));

    // The turned frame is 2 wide and 1 high upright; in the sheet it stands 1 wide, 2 high at x=2.
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getContentSize(), Size(2, 1));
    DrawVertex v[6];
    turned->buildVertices(AffineTransform::IDENTITY, v);
    // Corner order of the quad: lower-left, lower-right, upper-left, (lower-right, upper-right, upper-left).
    auto uvAt = [&](float x, float y) {
        // Exact comparison works because the corners are small whole numbers. The pair (-1, -1)
        // lies outside any texture, so a corner that is not found cannot match an expected value.
        for (const DrawVertex& d : v)
            if (d.x == x && d.y == y) return std::make_pair(d.u, d.v);
        return std::make_pair(-1.f, -1.f);
    };
    // Upright top-left sits at the region's top-right; bottom-left at its top-left.
    EXPECT_EQ(uvAt(0, 1), std::make_pair(3 / 4.f, 0.f));
    // The region spans x 2 to 3 and y 0 to 2 of the 4x2 sheet, so u runs from 2/4 to 3/4 and v
    // from 0 to 1. Going right along the upright picture means going down the sheet: x from 0 to 2
    // takes v from 0 to 1.
    EXPECT_EQ(uvAt(0, 0), std::make_pair(2 / 4.f, 0.f));
    EXPECT_EQ(uvAt(2, 0), std::make_pair(2 / 4.f, 1.f));
    EXPECT_EQ(uvAt(2, 1), std::make_pair(3 / 4.f, 1.f));

    // Here frames is a string where a dictionary is needed, which fails the whole sheet instead of
    // a single frame.
    writeFile("bad.plist", "<plist><dict><key>frames</key><string>x</string></dict></plist>");
    EXPECT_FALSE(cache->addSpriteFramesWithFile("bad.plist"));
}

TEST_F(FilesTest, AnimationsAreSharedByName) {
    writePicture("f.png");
    files()->setResourceRoot(tempDir_);
    Animation* animation = Animation::create();
    EXPECT_TRUE(animation->addSpriteFrameWithFileName("f.png"));
    EXPECT_FALSE(animation->addSpriteFrameWithFileName("nofile.png"));
    animation->setDelayPerUnit(0.1f);
    AnimationCache::getInstance()->addAnimation(animation, "walk");
    // The cache hands back the very object that was added, so users of one name share it.
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("walk"), animation);
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("run"), nullptr);
    // One frame at 0.1 seconds: the file that could not be loaded added no frame and no time.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.1f);
}

}  // namespace

// Sets a relative writable path, saves a value, and reads it back through a store that was reset
// in between. The folder name must be turned into a full path from the working directory of that
// moment.
TEST(FileUtilsWritablePath, ARelativeDataFolderKeepsStoresWhereTheyAreReadBack) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const engine::TemporaryFolder folder("vexmoor-relative");
    ASSERT_TRUE(folder.isMade());
    const std::string base = folder.directory();
    std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(base);
    files->setWritablePath("data");
    EXPECT_EQ(files->getWritablePath(), base + "/data/");
    // Reset after the path has changed, so that the store does not carry over what earlier tests
    // left in it.
    engine::UserDefault::getInstance()->resetForTests();
    engine::UserDefault::getInstance()->setIntegerForKey("kept", 7);
    ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    EXPECT_TRUE(std::filesystem::exists(base + "/data/UserDefault.xml"));
    // The second reset separates the write from the read, so the 7 has to come from the file. The
    // default of 0 would show that it was lost.
    engine::UserDefault::getInstance()->resetForTests();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("kept", 0), 7);
    // Working directory, FileUtils and the store are shared by the whole process, and no fixture
    // restores them here.
    std::filesystem::current_path(previous);
    files->reset();
    engine::UserDefault::getInstance()->resetForTests();
}
