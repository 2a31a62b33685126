// Image-text labels: layout from mapped pictures and the animated count.
#include <gtest/gtest.h>

#include <map>

#include "engine/io/SpriteFrameCache.h"
#include "engine/io/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "ui/ZRImageLabelSprite.h"
#include "ui/ZRImageLabelSpriteFormated.h"

namespace {

// Frames "d0".."d9", all 10 points wide, and "v0".."v9", where digit d is d + 1 points wide so a
// label's total width tells which digits it shows. All 12 points high.
void addDigitFrames() {
    engine::Texture2D* texture =
        engine::Texture2D::createWithPixels(10, 12, std::vector<std::uint8_t>(10 * 12 * 4, 255));
    // Both frames of a digit are cut from the same white texture; only the rectangle differs. In
    // the "v" set digit 0 is 1 point wide and digit 9 is 10, the full texture width, so none
    // reaches past it.
    for (int d = 0; d <= 9; ++d) {
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 10, 12)),
                              "d" + std::to_string(d));
        cache->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, d + 1, 12)),
                              "v" + std::to_string(d));
    }
}

// A template because both label classes are filled the same way.
template <class Label>
void mapDigits(Label* label, const std::string& prefix = "d") {
    for (int d = 0; d <= 9; ++d) label->mapTextWithImageName(std::to_string(d), prefix + std::to_string(d));
}

// Width of a number laid out with the "v" frames and no spacing.
float widthOf(const std::string& digits) {
    // "100" gives 2 + 1 + 1 = 4, "110" gives 5 and "120" gives 6, so the three stages of the count
    // differ. Numbers with the same digits in another order would not.
    float w = 0;
    for (char c : digits) w += static_cast<float>(c - '0' + 1);
    return w;
}

// The frame cache is shared between tests, so SetUp empties it before adding the digits.
class ImageLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        addDigitFrames();
        driver_ = std::make_unique<engine::HeadlessDriver>();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        driver_->runFrame();
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(ImageLabelTest, LaysOutGlyphsByAlignment) {
    struct Case {
        std::string text;
        float space;
        int alignment;
        float width;
        std::vector<float> xs;
    };
    // xs are left edges. For "12" the width is 10 + 2 + 10 = 22, so centring starts at -11 and
    // puts the second glyph at -11 + 12 = 1. In "1x2" the dropped character adds no gap: the
    // second glyph sits at 10 + 3 = 13.
    const Case cases[] = {
        {"12", 2, 1, 22, {-11, 1}},    // centred
        {"12", 2, 0, 22, {0, 12}},     // starts at the origin
        {"12", 2, 2, 22, {-22, -10}},  // ends at the origin
        {"7", 5, 0, 10, {0}},          // one character ignores the spacing
        {"1x2", 3, 0, 23, {0, 13}},    // unmapped characters are dropped
    };
    for (const Case& c : cases) {
        ZRImageLabelSprite* label = ZRImageLabelSprite::node();
        mapDigits(label);
        // Layout happens inside this call; the label is in no scene and no frame runs before the
        // checks.
        label->setTextWithSpace(c.text, c.space, 1, c.alignment);
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(label->getTotalWidth(), c.width);
        EXPECT_FLOAT_EQ(label->getMaxHeight(), 12);
        ASSERT_EQ(label->getGlyphs().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(label->getGlyphs()[i]->getPositionX(), c.xs[i]);
        }
    }
}

TEST_F(ImageLabelTest, CountsFromTheShownValueToTheNewOneOverTheDuration) {
    ZRImageLabelSpriteFormated* label = ZRImageLabelSpriteFormated::create(1, 0, 0, 0);
    mapDigits(label, "v");
    scene_->addChild(label);
    label->setText("100");
    label->setText("120", 1.0f);
    // The text is the target at once, while the pictures keep the old value until frames run.
    EXPECT_EQ(label->getText(), "120");
    EXPECT_FLOAT_EQ(label->getTotalWidth(), widthOf("100"));
    driver_->runFrames(30);
    // 30 of 60 frames is half the duration: 100 + 20 / 2 = 110.
    EXPECT_FLOAT_EQ(label->getTotalWidth(), widthOf("110"));
    driver_->runFrames(30);
    EXPECT_FLOAT_EQ(label->getTotalWidth(), widthOf("120"));
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    // Setting the same value again starts nothing.
    label->setText("120", 1.0f);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

TEST_F(ImageLabelTest, ASetTextDuringTheCountDoesNotStopIt) {
    ZRImageLabelSpriteFormated* label = ZRImageLabelSpriteFormated::create(1, 0, 0, 0);
    mapDigits(label, "v");
    scene_->addChild(label);
    label->setText("100");
    label->setText("120", 1.0f);
    driver_->runFrames(30);
    // A change with no duration shows at once but leaves the running count in place, so later
    // count steps overwrite it and the label ends at 120.
    label->setText("90", 0);
    EXPECT_FLOAT_EQ(label->getTotalWidth(), widthOf("90"));
    driver_->runFrames(30);
    EXPECT_FLOAT_EQ(label->getTotalWidth(), widthOf("120"));
}

TEST_F(ImageLabelTest, FormattedLabelShortensLongNumbers) {
    // Every character gets a picture of its own, so the glyphs tell which text is shown.
    std::map<const engine::Texture2D*, std::string> pictures;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "K", "M"}) {
        engine::Texture2D* texture =
            engine::Texture2D::createWithPixels(10, 12, std::vector<std::uint8_t>(10 * 12 * 4, 255));
        cache->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 10, 12)), "own" + c);
        // Keyed by texture address, so that a glyph's texture leads back to its character.
        pictures[texture] = c;
    }
    // The shortened form is cut, not rounded: 7654321 is nearer to 7.7M but shows 7.6M. A number
    // as short as 999 stays whole.
    const struct {
        const char* text;
        std::string shown;
    } cases[] = {{"1234567", "1.2M"}, {"7654321", "7.6M"}, {"999", "999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ZRImageLabelSpriteFormated* label = ZRImageLabelSpriteFormated::create(1, 1, 5, 1);
        for (const auto& [texture, text] : pictures) label->mapTextWithImageName(text, "own" + text);
        label->setText(c.text);
        std::string shown;
        for (const auto& glyph : label->getGlyphs()) {
            auto found = pictures.find(glyph->getTexture());
            // An unknown picture becomes a question mark, so it shows in the failed comparison
            // instead of vanishing.
            shown += found == pictures.end() ? "?" : found->second;
        }
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
