// Scroll views: animated offsets, clipping (nested too), dragging within bounds.
#include <gtest/gtest.h>

#include "backend/ShellFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/ScrollViewDelegate.h"

using engine::ScrollView;
using engine::Size;
using engine::Vec2;

namespace {

// Only counts the callbacks, which is enough to tell that steps were reported and that reporting
// later stopped.
struct CountingDelegate : engine::ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

class ScrollTest : public ShellFixture {
protected:
    // A 100 x 50 view at (40, 30) onto a 400 x 200 container.
    ScrollView* makeView() {
        // The container is larger than the view on both axes, so offsets can run from (100 - 400,
        // 50 - 200) = (-300, -150) up to (0, 0).
        engine::Node* container = engine::Node::create();
        container->setContentSize(Size(400, 200));
        ScrollView* view = ScrollView::create(Size(100, 50), container);
        view->setPosition(Vec2(40, 30));
        scene_->addChild(view);
        return view;
    }
};

TEST_F(ScrollTest, AnimatedOffsetMovesOverItsDurationAndReportsEachStep) {
    ScrollView* view = makeView();
    CountingDelegate delegate;
    view->setDelegate(&delegate);
    // The checks below take 60 frames to the second: 0.5 s is 30 frames, so after 15 of them the
    // offset is halfway, at (-60, -30).
    view->setContentOffsetInDuration(Vec2(-120, -60), 0.5f);
    EXPECT_TRUE(view->isAnimating());
    driver_->runFrames(15);
    EXPECT_NEAR(view->getContentOffset().x, -60, 0.5);
    EXPECT_NEAR(view->getContentOffset().y, -30, 0.5);
    driver_->runFrames(15);
    EXPECT_EQ(view->getContentOffset(), Vec2(-120, -60));
    // The offset has already arrived; the flag is only required to clear within two more frames.
    driver_->runFrames(2);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_GE(delegate.scrolls, 30);
    // A view at rest must stay silent, so five idle frames may not add to the count.
    int before = delegate.scrolls;
    driver_->runFrames(5);
    EXPECT_EQ(delegate.scrolls, before);

    // A direct offset stops a running animation and lands at once.
    view->setContentOffsetInDuration(Vec2(0, 0), 1);
    driver_->runFrames(3);
    view->setContentOffset(Vec2(-10, -5));
    // These 60 frames cover the whole second of the replaced animation. Had it survived, it would
    // have carried the offset back to (0, 0).
    driver_->runFrames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(-10, -5));
    // The delegate is a local of this test while the view stays in the fixture's scene, so the
    // pointer is cleared first.
    view->setDelegate(nullptr);
}

TEST_F(ScrollTest, ContentIsClippedToTheViewAndClipsNest) {
    ScrollView* outer = makeView();
    engine::Sprite* inOuter = engine::Sprite::createWithTexture(solidTexture(10, 10));
    outer->getContainer()->addChild(inOuter);
    ScrollView* inner = ScrollView::create(Size(30, 200));
    // In the world the inner view starts at (40 + 80, 30 + 10) = (120, 40) and would reach (150,
    // 240); the outer view ends at (140, 80), which leaves 20 x 40.
    inner->setPosition(Vec2(80, 10));
    outer->getContainer()->addChild(inner);
    engine::Sprite* inInner = engine::Sprite::createWithTexture(solidTexture(10, 10));
    inner->getContainer()->addChild(inInner);
    engine::Sprite* outside = engine::Sprite::createWithTexture(solidTexture(10, 10));
    scene_->addChild(outside);

    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 3u);
    // In (z, arrival) order: the outer sprite, the inner sprite, the sprite outside every view.
    ASSERT_TRUE(draws[0].clip);
    EXPECT_EQ(draws[0].clip->x, 40);
    EXPECT_EQ(draws[0].clip->y, 30);
    EXPECT_EQ(draws[0].clip->width, 100);
    EXPECT_EQ(draws[0].clip->height, 50);
    ASSERT_TRUE(draws[1].clip);
    EXPECT_EQ(draws[1].clip->x, 120);
    EXPECT_EQ(draws[1].clip->y, 40);
    EXPECT_EQ(draws[1].clip->width, 20);   // cut by the outer view's right edge at 140
    EXPECT_EQ(draws[1].clip->height, 40);  // and its top at 80
    EXPECT_FALSE(draws[2].clip);
    // Each clip pushed while drawing must be popped again, or it would cut whatever is drawn next.
    EXPECT_EQ(painter_.clipDepth(), 0u);

    outer->setClippingToBounds(false);
    EXPECT_FALSE(drawFrame()[0].clip);
}

TEST_F(ScrollTest, DraggingFollowsTheFingerAlongItsDirectionWithinBounds) {
    ScrollView* view = makeView();
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    // Without bouncing the offset stops dead at its bounds, so the exact values below hold even
    // while the finger is down.
    view->setBounceable(false);
    driver_->touchDown(Vec2(60, 50));
    driver_->runFrame();
    EXPECT_TRUE(view->isDragging());
    // The finger travels (-40, 20); the horizontal direction drops the 20.
    driver_->touchMove(Vec2(20, 70));
    driver_->runFrame();
    EXPECT_EQ(view->getContentOffset(), Vec2(-40, 0));
    EXPECT_TRUE(view->isTouchMoved());
    // Past the right end (offset 0) it stops at the bound.
    driver_->touchMove(Vec2(200, 70));
    driver_->runFrame();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // Far past the left end the offset stops at 100 - 400 = -300, the view's width less the
    // container's.
    driver_->touchMove(Vec2(-900, 70));
    driver_->runFrame();
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
    driver_->touchUp(Vec2(-900, 70));
    driver_->runFrames(60);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
}

TEST_F(ScrollTest, BouncingViewSpringsBackAfterRelease) {
    ScrollView* view = makeView();
    driver_->touchDown(Vec2(60, 50));
    // A move to the same point adds no travel, so the next one accounts for the full (40, 40).
    driver_->touchMove(Vec2(60, 50));
    driver_->runFrame();
    driver_->touchMove(Vec2(100, 90));
    driver_->runFrame();
    EXPECT_EQ(view->getContentOffset(), Vec2(40, 40));  // dragged beyond the lower-left corner
    driver_->touchUp(Vec2(100, 90));
    driver_->runFrames(120);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollTest, TouchesOutsideTheViewOrSmallMovesDoNotScroll) {
    ScrollView* view = makeView();
    // This press lies outside the view, whose corner is at (40, 30), so even a long move must not
    // count.
    driver_->touchDown(Vec2(10, 10));
    driver_->touchMove(Vec2(-100, 10));
    driver_->touchUp(Vec2(-100, 10));
    driver_->runFrames(3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isTouchMoved());

    // This press is inside, but it travels only (-3, -2), too little to become a drag.
    driver_->touchDown(Vec2(60, 50));
    driver_->touchMove(Vec2(57, 48));
    driver_->touchUp(Vec2(57, 48));
    driver_->runFrames(3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isTouchMoved());
}

}  // namespace
