// Fitting design-size layers to the window, and the design-size singleton.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"
#include "supports/SHUtility.h"

namespace {

using engine::Size;
using engine::Vec2;
using SHSupports::SHUtility;

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    engine::RefPtr<engine::Layer> layer{engine::Layer::create()};
};

TEST(SHPlatform, IsTheDesignScreen) {
    SHPlatform* platform = SHPlatform::sharedPlatform();
    EXPECT_EQ(platform, SHPlatform::sharedPlatform());
    EXPECT_EQ(platform->getDeviceSize(), Size(480, 320));
    EXPECT_EQ(platform->width, 480);
    EXPECT_EQ(platform->getUIValue(37.5f), 37.5f);
    EXPECT_EQ(platform->getUIWhiteSpace(), 10);
    EXPECT_FALSE(platform->isIpad());
    SHPlatform::purgeSharedPlatform();
}

TEST_F(LayoutTest, ScaleLayerToCenterFitsAndCentresTheWholeDesign) {
    // Where the design's corners land on the window: fitted, centred, nothing cut on any shape.
    struct Case {
        Size window;
        Size design;
        float scale;
        Vec2 lowerLeft;
    };
    for (const Case& c : {
             Case{{960, 640}, {480, 320}, 2, {0, 0}},
             Case{{568, 320}, {480, 320}, 1, {44, 0}},  // wide screen: bars left and right
             Case{{480, 360}, {480, 320}, 1, {0, 20}},  // tall screen: bars above and below
             Case{{426.667f, 320}, {480, 320}, 0.888889f, {0, 17.7778f}},  // 4:3 scales the dialog down
             Case{{480, 320}, {240, 320}, 1, {120, 0}},
         }) {
        engine::RefPtr<engine::Layer> fresh(engine::Layer::create());
        fresh->setContentSize(c.window);  // a layer starts as big as the window
        SHUtility::scaleLayerToCenter(fresh.get(), c.design, c.window);
        const std::string shape = std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
        EXPECT_NEAR(fresh->getScale(), c.scale, 1e-5) << shape;
        EXPECT_EQ(fresh->getAnchorPoint(), Vec2(0.5f, 0.5f));
        const Vec2 lowerLeft = fresh->convertToWorldSpace(Vec2(0, 0));
        const Vec2 upperRight = fresh->convertToWorldSpace(Vec2(c.design.width, c.design.height));
        EXPECT_NEAR(lowerLeft.x, c.lowerLeft.x, 1e-3) << shape;
        EXPECT_NEAR(lowerLeft.y, c.lowerLeft.y, 1e-3) << shape;
        EXPECT_NEAR(upperRight.x, c.window.width - c.lowerLeft.x, 1e-3) << shape;
        EXPECT_NEAR(upperRight.y, c.window.height - c.lowerLeft.y, 1e-3) << shape;
    }
    // A plain node is placed by its anchor: the centre goes to the window's centre.
    engine::RefPtr<engine::Node> node(engine::Node::create());
    SHUtility::scaleLayerToCenter(node.get(), Size(480, 320), Size(960, 640));
    EXPECT_EQ(node->getPosition(), Vec2(480, 320));
    // Nothing to fit keeps its size and scale.
    SHUtility::scaleLayerToCenter(layer.get(), Size(0, 0), Size(480, 320));
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
    EXPECT_EQ(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
}

TEST_F(LayoutTest, UsesTheDirectorsWindowInPoints) {
    // A 1136 x 640 pixel window is 568 x 320 design points.
    engine::Director::getInstance()->setWindowSize(1136, 640);
    SHUtility::scaleLayerToCenter(layer.get(), Size(480, 320));
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
    EXPECT_EQ(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(44, 0));

    SHUtilities::scaleLayerToMiddleBottom(layer.get(), Size(480, 320));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(layer->getPosition(), Vec2(44, 0));

    EXPECT_FLOAT_EQ(SHUtilities::calculateFitScaleTimes(Size(284, 80)), 2.f);
    EXPECT_FLOAT_EQ(SHUtilities::calculateFillScaleTimes(Size(284, 80)), 4.f);
    EXPECT_FLOAT_EQ(SHUtility::calculateFitScaleTimes(Size(568, 640)), 0.5f);
    EXPECT_FLOAT_EQ(SHUtility::calculateFillScaleTimes(Size(568, 640)), 1.f);
}

TEST_F(LayoutTest, ScaleLayerToMiddleBottomSitsOnTheBottomEdge) {
    SHUtilities::scaleLayerToMiddleBottom(layer.get(), Size(480, 320), Size(960, 720));
    EXPECT_FLOAT_EQ(layer->getScale(), 2);
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));

    SHUtilities::scaleLayerToMiddleBottom(layer.get(), Size(480, 320), Size(1280, 640));
    EXPECT_EQ(layer->getPosition(), Vec2(160, 0));
}

TEST(SHUtilityScaleFit, ShrinksGentlyAndGrowsToFit) {
    struct Case {
        Size from;
        Size to;
        float scale;
    };
    for (const Case& c : {
             Case{{200, 100}, {100, 80}, 0.8f},  // smaller both ways: the larger ratio
             Case{{100, 100}, {200, 300}, 2.f},  // larger both ways: the smaller ratio
             Case{{100, 100}, {50, 300}, 0.5f},  // mixed: the smaller ratio
             Case{{0, 100}, {50, 300}, 1.f},
         }) {
        EXPECT_FLOAT_EQ(SHUtility::scaleFit(c.from, c.to), c.scale) << c.from.width << "x" << c.from.height;
    }
}

TEST_F(LayoutTest, TouchLocationInANode) {
    layer->setPosition(100, 50);
    engine::RefPtr<engine::Touch> touch(new engine::Touch(1, Vec2(130, 70)));
    touch->release();  // the RefPtr keeps the only reference
    engine::RefPtr<engine::Touch> other(new engine::Touch(2, Vec2(0, 0)));
    other->release();
    EXPECT_EQ(SHUtilities::getLocationByTouchesInNode({touch.get(), other.get()}, layer.get()), Vec2(30, 20));
    EXPECT_EQ(SHUtilities::getLocationByTouchesInNode({}, layer.get()), Vec2(0, 0));
    EXPECT_EQ(SHUtilities::getLocationByTouchesInNode({touch.get()}, nullptr), Vec2(0, 0));
}

}  // namespace
