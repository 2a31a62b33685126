/*
 * Scrolls a row of view-wide pages and snaps to one of them when the finger lifts. A touch passes
 * from ccTouchBegan through ccTouchMoved, which shifts the content offset, to adjustPosition,
 * which picks a page and leaves the scrolling to gotoPage. The arrow clicks end in gotoPage too,
 * so clamping, currentPage_ and the indicator are handled in one place. isMoved_ links the two
 * inputs: a drag sets it, and the plain click handlers then do nothing.
 */
#include "ui/SHScrollPage.h"

#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"

SHScrollPage* SHScrollPage::create() {
    return engine::createAutoreleased<SHScrollPage>([](SHScrollPage& p) { return p.init(); });
}

SHScrollPage* SHScrollPage::create(const engine::Size& viewSize, engine::Node* container) {
    return engine::createAutoreleased<SHScrollPage>(
        [&](SHScrollPage& p) { return p.initWithViewSize(viewSize, container); });
}

void SHScrollPage::addPage(engine::Node* layer) {
    if (!layer) return;
    const engine::Size& view = getViewSize();
    // The page is forced to the view's size because gotoPage and adjustPosition assume a pitch of
    // exactly one view width.
    layer->setContentSize(view);
    // The position uses the count before the page is stored: with a 640 wide view the third page
    // lands at x = 1280.
    layer->setPositionX(static_cast<float>(pages_.size()) * view.width);
    getContainer()->addChild(layer);
    pages_.emplace_back(layer);
}

void SHScrollPage::removeAllPages() {
    getContainer()->removeAllChildrenWithCleanup(true);
    pages_.clear();
}

void SHScrollPage::gotoPage(int index, float duration) {
    int count = getPagesNumber();
    // The upper bound is applied first, so with no pages the index goes to -1 and then to 0
    // instead of staying negative.
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    currentPage_ = index;
    // The content moves left to reveal later pages: page 2 of a 640 wide view needs the offset
    // -1280.
    engine::Vec2 target(-static_cast<float>(index) * getViewSize().width, 0);
    if (duration == 0) {
        setContentOffset(target, false);
    } else {
        setContentOffsetInDuration(target, duration);
    }
    // The indicator is told even if clamping left the page unchanged, and before a timed scroll
    // has finished.
    if (indicatorDelegate_) indicatorDelegate_->gotoPage(currentPage_);
}

void SHScrollPage::clickLeft(engine::Ref* sender) {
    // A press that turned into a drag, or began outside the view, must not turn the page as well.
    if (isMoved_) return;
    clickLeftWithoutScroll(sender);
}

void SHScrollPage::clickRight(engine::Ref* sender) {
    if (isMoved_) return;
    clickRightWithoutScroll(sender);
}

void SHScrollPage::clickLeftWithoutScroll(engine::Ref*) {
    engine::AudioEngine::getInstance()->playEffect("anniujihuo2.wav");
    gotoPage(currentPage_ - 1, 0.3f);
}

void SHScrollPage::clickRightWithoutScroll(engine::Ref*) {
    engine::AudioEngine::getInstance()->playEffect("anniujihuo2.wav");
    gotoPage(currentPage_ + 1, 0.3f);
}

void SHScrollPage::onEnter() {
    engine::ScrollView::onEnter();
    // Runs after the base onEnter, so this registration replaces one the base may have made.
    registerAgain();
}

void SHScrollPage::registerAgain() {
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, -128, false);
}

void SHScrollPage::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -128, false);
}

engine::Rect SHScrollPage::worldViewRect() const {
    // getPosition is in the parent's space while touches are compared in world space, hence the
    // conversion.
    engine::Vec2 origin = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    return engine::Rect(origin.x, origin.y, getViewSize().width, getViewSize().height);
}

bool SHScrollPage::ccTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Vec2 p = touch->getLocation();
    touchStart_ = lastTouch_ = p;
    if (worldViewRect().containsPoint(p)) {
        isMoved_ = false;
        return true;
    }
    // Marks a touch outside the view as moved, so clickLeft and clickRight ignore it.
    isMoved_ = true;
    return false;
}

void SHScrollPage::ccTouchMoved(engine::Touch* touch, engine::Event*) {
    engine::Vec2 p = touch->getLocation();
    float scale = engine::Director::getInstance()->getContentScaleFactor();
    // Converts the distance to inches so the threshold feels alike on different screens. At scale
    // 1 and 160 DPI, 6 units are 0.0375 inch and are ignored, while 8 units are 0.05 inch and move
    // the content.
    float inches =
        (p - lastTouch_).length() * (scale + scale) / 2 / static_cast<float>(engine::Device::getDPI());
    // lastTouch_ is left alone here, which is what lets several short moves add up to a drag.
    if (inches < DRAG_INCHES) return;
    isMoved_ = true;
    float width = getViewSize().width;
    float pulled = p.x - touchStart_.x;
    // At the first page a 640 wide view stops following once the finger is more than 80 to the
    // right of its start; the next line mirrors this for the last page.
    if (currentPage_ == 0 && pulled > width * 0.125f) return;
    if (currentPage_ == getPagesNumber() - 1 && pulled < -width * 0.125f) return;
    engine::Vec2 offset = getContentOffset();
    setContentOffset(engine::Vec2(offset.x + p.x - lastTouch_.x, offset.y), false);
    lastTouch_ = p;
}

void SHScrollPage::ccTouchEnded(engine::Touch*, engine::Event*) {
    adjustPosition();
}
void SHScrollPage::ccTouchCancelled(engine::Touch*, engine::Event*) {
    adjustPosition();
}

void SHScrollPage::adjustPosition() {
    float width = getViewSize().width;
    // r is how far the content sits from the current page's rest position. Page 2 at width 640
    // rests at -1280, so an offset of -1140 gives r = 140, past the limit of 128, and page 1 is
    // chosen.
    float r = static_cast<float>(currentPage_) * width + getContentOffset().x;
    if (r > width / 5) {
        gotoPage(currentPage_ - 1, 0.2f);
    } else if (r < -width / 5) {
        gotoPage(currentPage_ + 1, 0.2f);
    } else {
        gotoPage(currentPage_, 0.2f);
    }
}
