// Paged scrolling: the drag threshold, the end stops, the release snap, clamping and the dots.
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "ui/SHIndicator.h"
#include "ui/SHScrollPage.h"
#include "ui/SHScrollPageScale.h"

namespace {

// Plays touches into a three-page scroller on a headless driver and checks where its pages come to
// rest. The fixture builds a fresh scene for each test, and the drag helper runs a frame after
// each move, so the offset can be read in the middle of a drag. A delegate kept in the fixture
// notes the pages the scroller announces. The dot indicator and the carousel are built inside
// their own tests.
constexpr float kWidth = 480;

class RecordingDelegate : public SHIndicatorDelegate {
public:
    void gotoPage(int page) override { pages.push_back(page); }
    std::vector<int> pages;
};

class PagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(VEXMOOR_FIXTURES_DIR "/ui");
        // The drag threshold is in inches, so the density is fixed here; another value would break
        // the point distances in the tests.
        engine::Device::setDPI(160);
        driver_ = std::make_unique<engine::HeadlessDriver>();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        pages_ = SHScrollPage::create(engine::Size(kWidth, 200), nullptr);
        for (int i = 0; i < 3; ++i) pages_->addPage(engine::Layer::create());
        pages_->setIndicatorDelegate(&delegate_);
        scene_->addChild(pages_);
        driver_->runFrame();
    }
    void TearDown() override {
        // Runs while driver_ and delegate_ still exist, because the fixture's members are
        // destroyed only after TearDown.
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }
    // Drags by dx points in steps of `step`, then lifts the finger and lets the snap finish.
    void drag(float dx, float step, bool release = true) {
        engine::Vec2 p(200, 100);
        driver_->touchDown(p);
        driver_->runFrame();
        for (float moved = 0; std::abs(moved) < std::abs(dx);) {
            // The last step is cut to what is left, so the total is exactly dx: -25 in steps of 10
            // goes to -10, -20, -25. A step of zero would never end the loop.
            float s = std::min(std::abs(step), std::abs(dx) - std::abs(moved)) * (dx < 0 ? -1.f : 1.f);
            moved += s;
            driver_->touchMove(engine::Vec2(p.x + moved, p.y));
            driver_->runFrame();
        }
        if (release) {
            driver_->touchUp(engine::Vec2(p.x + dx, p.y));
            driver_->runFrames(20);
        }
    }
    float offset() const { return pages_->getContentOffset().x; }

    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::Scene* scene_ = nullptr;
    SHScrollPage* pages_ = nullptr;
    RecordingDelegate delegate_;
};

TEST_F(PagingTest, ShortDragsDoNotMoveButAddUp) {
    // 0.04 inch at 160 dpi is 6.4 points; 0.05 inch is 8.
    drag(-6.4f, 6.4f, false);
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FALSE(pages_->getIsMoved());
    // Only 1.6 points beyond the last move, yet the page shifts by the whole 8: distance counts
    // from the touch down, not per move.
    driver_->touchMove(engine::Vec2(200 - 8, 100));
    driver_->runFrame();
    EXPECT_FLOAT_EQ(offset(), -8);
    EXPECT_TRUE(pages_->getIsMoved());
}

TEST_F(PagingTest, ReleaseSnapsByAFifthOfAPage) {
    struct Case {
        float drag;
        int page;
    };
    // A fifth of 480 is 96, so 120 points turn the page and 80 fall back.
    for (Case c : {Case{-kWidth / 4, 1}, Case{-kWidth / 6, 0}}) {
        // The first case ends on page 1, so the second needs this jump back.
        pages_->gotoPage(0, 0);
        drag(c.drag, 10);
        EXPECT_EQ(pages_->getCurrentPage(), c.page) << c.drag;
        EXPECT_FLOAT_EQ(offset(), -c.page * kWidth);
    }
}

TEST_F(PagingTest, FirstPageStopsPastAnEighthAndSnapsBack) {
    drag(kWidth / 4, 10, false);
    // The stop is at 60 points, and the step that crosses it may overshoot by its own 10.
    EXPECT_LE(offset(), kWidth / 8 + 10);
    driver_->touchUp(engine::Vec2(200 + kWidth / 4, 100));
    driver_->runFrames(20);
    EXPECT_EQ(pages_->getCurrentPage(), 0);
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(PagingTest, GotoPageClampsAndTellsTheDelegate) {
    pages_->gotoPage(-3, 0.3f);
    pages_->gotoPage(5, 0.3f);
    driver_->runFrames(20);
    // The delegate hears the clamped numbers: -3 becomes 0, and 5 becomes 2, the last page.
    EXPECT_EQ(delegate_.pages, (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(offset(), -2 * kWidth);
}

TEST_F(PagingTest, ArrowAfterADragIsIgnoredUnlessItIgnoresTheDrag) {
    // 20 points pass the threshold but fall short of the 96 for a turn, so the page stays while
    // the drag is remembered.
    drag(-20, 10);
    int page = pages_->getCurrentPage();
    pages_->clickRight(nullptr);
    EXPECT_EQ(pages_->getCurrentPage(), page);
    pages_->clickRightWithoutScroll(nullptr);
    EXPECT_EQ(pages_->getCurrentPage(), page + 1);
}

TEST_F(PagingTest, IndicatorSizesAndDotCentres) {
    SHIndicator* one = SHIndicator::create("dot.png", "dot_on.png", 1, 0, 5);
    EXPECT_FALSE(one->isVisible());
    SHIndicator* four = SHIndicator::create("dot.png", "dot_on.png", 4, 0, 5);
    EXPECT_TRUE(four->isVisible());
    // Four dots of 10 and three gaps of 5, which puts the centres 15 apart.
    EXPECT_FLOAT_EQ(four->getContentSize().width, 55);
    EXPECT_FLOAT_EQ(four->getContentSize().height, 6);
    const float centres[] = {5, 20, 35, 50};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(four->getChildByTag(i)->getPositionX(), centres[i]);
    engine::Texture2D* on = engine::TextureCache::getInstance()->addImage("dot_on.png");
    four->gotoPage(2);
    EXPECT_EQ(static_cast<engine::Sprite*>(four->getChildByTag(2))->getTexture(), on);
    EXPECT_NE(static_cast<engine::Sprite*>(four->getChildByTag(0))->getTexture(), on);
}

TEST_F(PagingTest, CarouselPlacesPagesAroundTheCurrentOne) {
    SHScrollPageScale* carousel = SHScrollPageScale::create(engine::Size(480, 200), nullptr);
    carousel->setContentSize(engine::Size(480, 200));
    for (int i = 0; i < 5; ++i) carousel->addPage(engine::Layer::create(), engine::Size(100, 100));
    carousel->gotoPage(2, 0);
    // With page 2 current, page i stands at (i - 1) * 160. The duration of 0 places the pages
    // without a frame being run.
    const float xs[] = {-160, 0, 160, 320, 480};
    for (int i = 0; i < 5; ++i) {
        engine::Node* page = carousel->getPagesArray()[i].get();
        EXPECT_FLOAT_EQ(page->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(page->getScale(), i == 2 ? carousel->getBigScale() : carousel->getSmallScale());
    }
}

}  // namespace
