// The engine reads the generated files the way the game will: particle files with their textures,
// the digit sprite sheets, and pictures at their sizes, all through the resource directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrame.h"

namespace {
// Loads generated resources through the engine's own caches and checks the objects that come out.
// The fixture points the shared FileUtils at the resource root and its iphone folder, and the
// tests then ask for files by names relative to that folder. The caches, the autorelease pool and
// FileUtils are process-wide, so they are reset before and after each test, and nothing loaded by
// one test can satisfy the next.
class EngineReads : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(std::string(VEXMOOR_RESOURCES) + "/iphone"))
            GTEST_SKIP() << "no generated resources at " << VEXMOOR_RESOURCES << " (build vexmoor-resources)";
        // Comes before the settings below, since it also resets FileUtils and would undo them.
        reset();
        auto* files = engine::FileUtils::getInstance();
        files->setPopupNotify(false);
        files->setResourceRoot(VEXMOOR_RESOURCES);
        files->setResourceDirectory("iphone");
    }
    // GoogleTest calls this even when SetUp() skipped the test, so the reset must work with
    // nothing loaded.
    void TearDown() override { reset(); }
    static void reset() {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::getInstance()->clear();
        engine::FileUtils::getInstance()->reset();
    }
};
}  // namespace

TEST_F(EngineReads, ParticleFilesWithTheirTextures) {
    for (const char* file : {"pe_spark.plist", "pe_glass.plist", "pe_wood.plist", "pe_cover.plist",
                             "pe_gunfire.plist", "pe_star.plist"}) {
        // A file that cannot be read or parsed shows as null here; the fatal check keeps the lines
        // below from using it.
        engine::ParticleSystem* p = engine::ParticleSystem::create(file);
        ASSERT_NE(p, nullptr) << file;
        EXPECT_NE(p->getTexture(), nullptr) << file << ": its picture was not found next to it";
        EXPECT_GT(p->getTotalParticles(), 0u) << file;
        EXPECT_GT(p->getEmissionRate(), 0.f) << file;
        // Every effect is a short burst that ends by itself (the game removes it when finished).
        EXPECT_GT(p->getDuration(), 0.f) << file;
        EXPECT_GT(p->getLife(), 0.f) << file;
    }
    // Additive sparks, alpha-blended splinters.
    EXPECT_EQ(engine::ParticleSystem::create("pe_spark.plist")->getBlendFunc().dst, 1);
    // dst is the factor for the colour already on screen: 1 keeps it whole, so sparks add light to
    // it.
    EXPECT_EQ(engine::ParticleSystem::create("pe_glass.plist")->getBlendFunc().dst, 771);
}

TEST_F(EngineReads, DigitSheetsGiveEveryGlyphFrame) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // Both sheets go into one cache with one set of names. They stay apart because one names its
    // digits "7.png" and the other "shuzi7.png".
    ASSERT_TRUE(cache->addSpriteFramesWithFile("font/shuzi.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("font/lv.plist"));
    for (int d = 0; d <= 9; ++d) {
        EXPECT_NE(cache->spriteFrameByName(std::to_string(d) + ".png"), nullptr) << d;
        EXPECT_NE(cache->spriteFrameByName("shuzi" + std::to_string(d) + ".png"), nullptr) << d;
    }
    for (const char* name : {"s.png", "_.png", "shuzis.png", "shuzi-.png"})
        EXPECT_NE(cache->spriteFrameByName(name), nullptr) << name;
    const engine::SpriteFrame* seven = cache->spriteFrameByName("7.png");
    ASSERT_NE(seven, nullptr);
    // The size comes from the frame's rectangle within the sheet, not from the whole texture.
    EXPECT_EQ(seven->getRect().size.width, 20);
    EXPECT_EQ(seven->getRect().size.height, 28);
}

TEST_F(EngineReads, PicturesLoadAtTheirSize) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case& c : {Case{"barrier/wood1.png", 80, 15}, Case{"terrain/terrain3_slope8.png", 72, 68},
                          Case{"message/accept lives-zh.png", 230, 40}, Case{"scene/bg2.png", 640, 320}}) {
        // The name is relative to the iphone folder, and one case contains a space, which must
        // survive the path lookup.
        engine::Texture2D* t = engine::TextureCache::getInstance()->addImage(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->width(), c.w) << c.name;
        EXPECT_EQ(t->height(), c.h) << c.name;
    }
}
