// Push buttons and nine-patch pictures.
#include <gtest/gtest.h>

#include "backend/ShellFixture.h"
#include "engine/scene/Label.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Scale9Sprite.h"

using engine::ControlButton;
using engine::Scale9Sprite;
using engine::Size;
using engine::Vec2;

namespace {

class ControlsTest : public ShellFixture {
protected:
    // The callback keeps the pointer, so the counter must live as long as touches can reach the
    // button. The button is 80 by 30 around (100, 100) and so covers x 60 to 140 and y 85 to 115.
    ControlButton* makeButton(int* presses) {
        ControlButton* b = ControlButton::create(engine::Label::create("OK", "Helvetica-Bold", 16),
                                                 Scale9Sprite::createWithTexture(solidTexture(30, 30)));
        b->setPreferredSize(Size(80, 30));
        b->setPosition(Vec2(100, 100));
        b->setTouchUpInsideCallback([presses](engine::Ref*) { ++*presses; });
        scene_->addChild(b);
        driver_->runFrame();
        return b;
    }
};

TEST_F(ControlsTest, ReleaseInsideFiresReleaseOutsideDoesNot) {
    int presses = 0;
    ControlButton* b = makeButton(&presses);
    EXPECT_EQ(b->getContentSize(), Size(80, 30));
    driver_->touchDown(Vec2(110, 105));
    driver_->runFrame();
    EXPECT_TRUE(b->isHighlighted());
    driver_->touchUp(Vec2(110, 105));
    driver_->runFrame();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(b->isHighlighted());

    driver_->touchDown(Vec2(110, 105));
    // Leaving the button with the finger still down ends the highlight, and the release out there
    // must not count as a press.
    driver_->touchMove(Vec2(300, 300));
    driver_->runFrame();
    EXPECT_FALSE(b->isHighlighted());
    driver_->touchUp(Vec2(300, 300));
    driver_->runFrame();
    EXPECT_EQ(presses, 1);

    // A touch beginning beside the button is not its own.
    driver_->tap(Vec2(145, 100));
    // At x 145 the tap is 5 points past the right edge.
    driver_->runFrames(2);
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlsTest, DisabledOrHiddenButtonsIgnoreTouchesAndTitlesFollowTheState) {
    int presses = 0;
    ControlButton* b = makeButton(&presses);
    b->setTitleForState("Wait", ControlButton::State::DISABLED);
    b->setEnabled(false);
    EXPECT_EQ(b->getTitleLabel()->getString(), "Wait");
    driver_->tap(Vec2(100, 100));
    driver_->runFrames(2);
    EXPECT_EQ(presses, 0);
    b->setEnabled(true);
    // No title was set for the enabled state, so the one given at creation returns.
    EXPECT_EQ(b->getTitleLabel()->getString(), "OK");
    // The button is enabled again by now, so only being hidden can stop this tap.
    b->setVisible(false);
    driver_->tap(Vec2(100, 100));
    driver_->runFrames(2);
    EXPECT_EQ(presses, 0);
    b->setVisible(true);
    // The same spot now works, which shows that the taps above were stopped by the state and did
    // not simply miss.
    driver_->tap(Vec2(100, 100));
    driver_->runFrames(2);
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlsTest, NinePatchKeepsCornersAndStretchesTheMiddle) {
    // A 30 x 30 picture with a 10-point border, drawn 100 x 50.
    Scale9Sprite* s = Scale9Sprite::createWithTexture(solidTexture(30, 30), engine::Rect(10, 10, 10, 10));
    ASSERT_NE(s, nullptr);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPreferredSize(Size(100, 50));
    scene_->addChild(s);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    // Nine patches of two triangles with three vertices each make 54.
    ASSERT_EQ(draws[0].vertices.size(), 54u);
    std::set<float> xs, ys;
    for (const auto& v : draws[0].vertices) xs.insert(v.x), ys.insert(v.y);
    // The borders keep their 10 points while the middle stretches to 80 across and 30 up.
    EXPECT_EQ(xs, (std::set<float>{0, 10, 90, 100}));
    EXPECT_EQ(ys, (std::set<float>{0, 10, 40, 50}));
    std::set<float> us;
    // Scales the texture coordinate to thirds and rounds away float noise: 1/3 becomes 1. The cuts
    // stay at the picture's own thirds however wide it is drawn.
    for (const auto& v : draws[0].vertices) us.insert(std::round(v.u * 3000) / 1000);
    EXPECT_EQ(us, (std::set<float>{0, 1, 2, 3}));

    // Too small for its corners: they shrink evenly.
    s->setPreferredSize(Size(10, 50));
    xs.clear();
    for (const auto& v : drawFrame()[0].vertices) xs.insert(v.x);
    // Two corners of 10 share a width of 10, so each gets 5 and the middle has no width left,
    // which leaves three distinct edges instead of four.
    EXPECT_EQ(xs, (std::set<float>{0, 5, 10}));
}

}  // namespace
