// Small widgets: the counter badge and the busy indicator.
#include <gtest/gtest.h>

#include "WidgetSceneTest.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "supports/BRUtility.h"
#include "ui/SHActivityView.h"
#include "ui/SHBadgeNumber.h"

namespace {

using WidgetsTest = WidgetSceneTest;

// The cap itself is shown as it is; only a number above it turns into the cap and a plus, so 150
// reads 99+. Zero still sets the label and just hides the badge.
TEST_F(WidgetsTest, BadgeShowsCappedNumbersAndHidesAtZeroAndBelow) {
    SHBadgeNumber* badge =
        SHBadgeNumber::create("dot.png", 0, "Helvetica-Bold", 12, engine::Color3B(255, 255, 255), 99);
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FLOAT_EQ(badge->getContentSize().width, 10);
    struct Case {
        int number;
        const char* text;
        bool visible;
    };
    for (Case c : {Case{5, "5", true}, Case{150, "99+", true}, Case{99, "99", true}, Case{0, "0", false}}) {
        badge->setNumber(c.number);
        EXPECT_EQ(badge->getLabel()->getString(), c.text);
        EXPECT_EQ(badge->isVisible(), c.visible) << c.number;
    }
    badge->setNumber(-1);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(WidgetsTest, ActivityDotsStepEveryHalfSecond) {
    // The count is static and outlives a view, so a value left by an earlier one would shift the
    // expected texts.
    SHActivityView::dotsCount = 0;
    BRUtility::showActivity(true, "Loading", true);
    auto* view = dynamic_cast<SHActivityView*>(scene_->getChildByTag(BRUtility::ACTIVITY_TAG));
    ASSERT_TRUE(view);
    // One text per 30 frames: the first step still shows nothing, the fourth shows three dots and
    // the fifth starts over.
    const char* expected[] = {"", " .", " . .", " . . .", ""};
    for (const char* dots : expected) {
        driver_->runFrames(30);
        EXPECT_EQ(view->getDots()->getString(), dots);
    }
    BRUtility::hideActivity();
    EXPECT_FALSE(scene_->getChildByTag(BRUtility::ACTIVITY_TAG));
    // Hiding again with no view in the scene must do nothing.
    BRUtility::hideActivity();
}

TEST_F(WidgetsTest, InvisibleActivityStillSwallowsTouchesWithoutDots) {
    BRUtility::showActivity(true, "", false);
    auto* view = dynamic_cast<SHActivityView*>(scene_->getChildByTag(BRUtility::ACTIVITY_TAG));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->getCaption()->isVisible());
    // Two half-second steps, time enough for running dots to show.
    driver_->runFrames(60);
    EXPECT_EQ(view->getDots()->getString(), "");
    // Returning true claims the touch, which keeps it from whatever lies below.
    EXPECT_TRUE(view->ccTouchBegan(nullptr, nullptr));
    EXPECT_EQ(view->getHandlerPriority(), -128);
}

}  // namespace
