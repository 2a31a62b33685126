// The shared gameplay helpers: the assertion report, sprites by name, animation tables, the
// weapon-kind names, the inch conversion, the shake, and the progress store's keys and checks.
#include <vector>

#include "CNInfo.h"
#include "CNShake.h"
#include "GameApp.h"
#include "GameplayTest.h"
#include "engine/actions/Animation.h"
#include "engine/io/Texture2D.h"
#include "engine/runtime/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

using HelpersTest = GameplayTest;

// Gives an opaque white picture, four bytes a pixel, all 255. The tests tell these pictures apart
// by size or address, so the colour plays no part.
engine::Texture2D* solid(int w, int h) {
    return engine::Texture2D::createWithPixels(
        w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
}

TEST_F(HelpersTest, AssertionsAreBoxesThatDoNotStopTheCaller) {
    // The report is kept as a box and control comes back, so the test can read it. Its text is
    // built from the three arguments.
    CNReportAssert(CN_SOURCE_ELEMENT, "update", 512);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].title, "Assert error");
    EXPECT_EQ(engine::MessageBox::shown()[0].text,
              "jni/../../Classes/Game/CNElement function:update line:512");
}

// Kinds 1 and 3 share one pair of animations. The kinds 5 and -1 give an empty name and a report
// each.
TEST_F(HelpersTest, WeaponKindAnimationNames) {
    const struct {
        int kind;
        const char* stay;
        const char* emit;
    } cases[] = {{0, "ninja_one_stay", "ninja_one_emit"},
                 {1, "ninja_tri_stay", "ninja_tri_emit"},
                 {2, "ninja_bomb_stay", "ninja_bomb_emit"},
                 {3, "ninja_tri_stay", "ninja_tri_emit"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CNGetStayNameByWeaponKind(c.kind), c.stay);
        EXPECT_EQ(CNGetEmitNameByWeaponKind(c.kind), c.emit);
    }
    // This has to stand before the two bad kinds below, whose reports would fill the list.
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_EQ(CNGetEmitNameByWeaponKind(5), "");
    EXPECT_EQ(CNGetStayNameByWeaponKind(-1), "");
    EXPECT_EQ(assertLines(), (std::vector<int>{416, 391}));
}

// One name stands for two pictures, 4 by 4 on disk and 2 by 2 in the frame cache, so the sprite's
// width tells where it came from.
TEST_F(HelpersTest, SpritesPreferTheCachedFrameOverTheFile) {
    const std::string root = dataDir + "res";
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(root));
    ASSERT_TRUE(solid(4, 4)->saveToFile(root + "/pic.png"));
    engine::FileUtils::getInstance()->setResourceRoot(root);

    engine::Sprite* fromFile = CNCreateSpriteWithName("pic.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize().width, 4);

    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(solid(2, 2), engine::Rect(0, 0, 2, 2)), "pic.png");
    engine::Sprite* fromFrame = CNCreateSpriteWithName("pic.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getContentSize().width, 2);

    EXPECT_EQ(CNCreateSpriteWithName("missing.png"), nullptr);
    EXPECT_EQ(CNCreateSpriteWithName(nullptr), nullptr);
    EXPECT_FALSE(CNSpriteInitWithName(nullptr, "pic.png"));
    EXPECT_FALSE(CNSpriteInitWithName(engine::Sprite::create(), nullptr));
    // Four refused calls leave four reports, in call order: unknown name, null name, null sprite,
    // null name for a real sprite.
    EXPECT_EQ(assertLines(), (std::vector<int>{174, 166, 154, 155}));

    // A picture file becomes a cached frame of its own name.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    // The cache is empty by now, so the 2-wide frame cannot answer for the file.
    engine::SpriteFrame* frame = CNAddSpriteFrameToCache("pic.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->spriteFrameByName("pic.png"), frame);
    EXPECT_EQ(frame->getRect().size.width, 4);
}

TEST_F(HelpersTest, AnimationTablesNameTheirFramesWithFourDigits) {
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 0; i < 8; ++i) {
        engine::SpriteFrame* frame = engine::SpriteFrame::create(solid(2, 2), engine::Rect(0, 0, 2, 2));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            frame, CNAnimationFrameName("effect/smoke/smoke", i));
        frames.push_back(frame);
    }
    EXPECT_EQ(CNAnimationFrameName("effect/smoke/smoke", 7), "effect/smoke/smoke0007.png");
    // The loader gets no row count; the row with the null name ends the table.
    const CNAnimation table[] = {{"effect/smoke/smoke", 8, 0.1f}, {nullptr, 0, 0}};
    CNLoadAnimation(table);
    engine::Animation* smoke = engine::AnimationCache::getInstance()->animationByName("effect/smoke/smoke");
    ASSERT_NE(smoke, nullptr);
    ASSERT_EQ(smoke->getFrames().size(), 8u);
    // Compares addresses, not contents: the animation has to hold the very frames of the cache, in
    // number order.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(smoke->getFrames()[i].get(), frames[i]);
    EXPECT_FLOAT_EQ(smoke->getDelayPerUnit(), 0.1f);
}

TEST_F(HelpersTest, TheStartUpTablesHaveTheirRowsAndTerminators) {
    // Counts up to the null name, so a table that lost its last row would be read past its end.
    auto rows = [](const CNAnimation* table) {
        int n = 0;
        while (table[n].name) ++n;
        return n;
    };
    EXPECT_EQ(rows(g_ninja0_ani), 6);
    EXPECT_EQ(rows(g_ninja2_ani), 6);
    EXPECT_EQ(rows(g_animations), 16);
    EXPECT_STREQ(g_ninja1_ani[5].name, "ninja/ninja1/ninja_bomb_emit/ninja_bomb_emit");
    EXPECT_EQ(g_ninja1_ani[1].frameCount, 11);
    EXPECT_STREQ(g_animations[12].name, "effect/cage_open/cage_open");
    EXPECT_EQ(g_animations[12].frameCount, 18);
}

TEST_F(HelpersTest, InchesFollowTheScreensDotsPerInch) {
    engine::Device::setDPI(160);
    EXPECT_FLOAT_EQ(CNConvertDistanceFromInchToPoint(0.14f), 0.14f * 160);
    engine::Device::setDPI(320);
    EXPECT_FLOAT_EQ(CNConvertDistanceFromInchToPoint(1), 320);
    // A window twice the design size halves the points of an inch.
    engine::Director::getInstance()->setWindowSize(960, 640);
    // 320 dots an inch over a scale of 2 leaves 160 points.
    EXPECT_FLOAT_EQ(CNConvertDistanceFromInchToPoint(1), 160);
    // The density is static, not part of this test, so it is put back. A failed EXPECT does not
    // skip this.
    engine::Device::setDPI(160);
}

TEST_F(HelpersTest, TheShakeJittersWithinAFallingAmplitude) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* node = engine::Node::create();
    node->setPosition(100, 50);
    scene->addChild(node);
    engine::Director::getInstance()->runWithScene(scene);
    // The reference keeps the action alive after the node is done with it, because its strength is
    // read once more at the end.
    engine::RefPtr<CNShake> shake(CNShake::create(0.2f, 4, 0.02f));
    node->runAction(shake.get());
    bool moved = false;
    // The bound for a frame is the strength left by the frame before. From 4 it drops by 4/12 a
    // frame: about 3.67 after the first, 3.33 after the second.
    float lastStrength = 4;
    for (int i = 0; i < 12; ++i) {
        driver.runFrame();
        const engine::Vec2 offset = node->getPosition() - engine::Vec2(100, 50);
        moved |= offset != engine::Vec2::ZERO;
        // The jitter never exceeds the amplitude it was drawn with.
        EXPECT_LE(std::fabs(offset.x), lastStrength + 1e-4f);
        EXPECT_LE(std::fabs(offset.y), lastStrength + 1e-4f);
        EXPECT_LT(shake->getStrength(), lastStrength);
        lastStrength = shake->getStrength();
    }
    EXPECT_TRUE(moved);
    // Linear to nothing over the duration (12 frames of 1/60 s).
    EXPECT_NEAR(shake->getStrength(), 0, 1e-4f);
    // Where the last frame left the node, which need not be (100, 50); the finished shake must
    // only leave it alone.
    const engine::Vec2 end = node->getPosition();
    driver.runFrames(5);
    EXPECT_EQ(node->getPosition(), end);
}

TEST_F(HelpersTest, ProgressStoreKeysAndIndexChecks) {
    engine::UserDefault::getInstance()->setIntegerForKey("level105Score", 4200);
    // The level comes first here and the stage second, both counted from 0, while getLevelStr and
    // levelKey take the stage first. The level is padded to two digits, so stage 1, level 5 is
    // stored under level105Score.
    EXPECT_EQ(CNInfo::loadHighScoreOfLevel(5, 1), 4200);
    EXPECT_EQ(CNInfo::getLevelStr(3, 59), "4-60");
    EXPECT_EQ(CNInfo::levelKey(1, 7, "Score"), "level107Score");
    CNInfo::setStageIndex(4);
    EXPECT_EQ(CNInfo::getStageIndex(), 4);
    CNInfo::setLevelIndexOfScene(-1, 60);
    EXPECT_EQ(assertLines(), (std::vector<int>{276, 262, 263}));
    CNInitArchieveData();
    EXPECT_TRUE(CNInfo::isFirstPlay(2, 30));
    // Written straight to the store, so a second set-up that cleared the scores would give
    // something other than 10.
    engine::UserDefault::getInstance()->setIntegerForKey("level000Score", 10);
    CNInitArchieveData();  // a later launch keeps the progress
    EXPECT_EQ(CNInfo::loadHighScoreOfLevel(0, 0), 10);
}

}  // namespace
