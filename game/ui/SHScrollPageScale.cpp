/*
 * Arranges pages as a carousel in which the selected page has the big scale and the others the
 * small one. gotoPage stores the new currentPage_ first, then either places the pages at once or
 * starts a move and scale action on them. Both routes take their positions from targetX, which
 * measures from currentPage_, so updating the index late would lay out the old selection.
 */
#include "ui/SHScrollPageScale.h"

#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"

SHScrollPageScale* SHScrollPageScale::create() {
    return engine::createAutoreleased<SHScrollPageScale>([](SHScrollPageScale& p) { return p.init(); });
}

SHScrollPageScale* SHScrollPageScale::create(const engine::Size& viewSize, engine::Node* container) {
    return engine::createAutoreleased<SHScrollPageScale>(
        [&](SHScrollPageScale& p) { return p.initWithViewSize(viewSize, container); });
}

void SHScrollPageScale::addPage(engine::Node* layer, const engine::Size& pageSize) {
    if (!layer) return;
    layer->setContentSize(pageSize);
    // A provisional place to the right of the view; the page gets its carousel position at the
    // next gotoPage that lays out or animates the row.
    layer->setPositionX(static_cast<float>(pages_.size()) * pageSize.width + getViewSize().width);
    layer->setScale(smallScale_);
    getContainer()->addChild(layer);
    pages_.emplace_back(layer);
}

void SHScrollPageScale::removeAllPages() {
    getContainer()->removeAllChildrenWithCleanup(true);
    pages_.clear();
}

float SHScrollPageScale::targetX(int page) const {
    float wc = getContainer()->getContentSize().width;
    // Neighbours are a third of the view apart around a third of the container width. With a
    // container of 900, a view of 600 and page 1 current, pages 0, 1 and 2 go to 100, 300 and 500.
    float wv = getViewSize().width;
    // Truncated toward zero, as the carousel always placed its pages.
    return static_cast<float>(static_cast<int>(wc / 3 + static_cast<float>(page - currentPage_) * wv / 3));
}

void SHScrollPageScale::setElementPosition() {
    for (int i = 0; i < getPagesNumber(); ++i) {
        engine::Node* page = pages_[i].get();
        page->setPositionX(targetX(i));
        page->setScale(i == currentPage_ ? bigScale_ : smallScale_);
    }
}

void SHScrollPageScale::moveOne(int i, float duration) {
    engine::Node* page = pages_[i].get();
    // Only x changes; the height a page was given is kept.
    engine::Vec2 target(targetX(i), page->getPositionY());
    float scale = i == currentPage_ ? bigScale_ : smallScale_;
    // Spawn runs the move and the scaling together, and the nullptr ends its argument list.
    page->runAction(engine::Spawn::create(engine::MoveTo::create(duration, target),
                                          engine::ScaleTo::create(duration, scale), nullptr));
}

void SHScrollPageScale::moveActionFirst(float duration) {
    moveActionNext(duration);
}

void SHScrollPageScale::moveActionNext(float duration) {
    for (int i = 0; i < getPagesNumber(); ++i) moveOne(i, duration);
}

void SHScrollPageScale::moveActionPrev(float duration) {
    // Starts the actions from the last page back. The targets are the same as in moveActionNext;
    // only the starting order differs.
    for (int i = getPagesNumber() - 1; i >= 0; --i) moveOne(i, duration);
}

void SHScrollPageScale::gotoPage(int index, float duration) {
    int count = getPagesNumber();
    // With no pages this yields -1, which the next line lifts to 0.
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    // Durations under a hundredth of a second, zero included, skip the actions and set positions
    // directly.
    if (duration < 0.01f) {
        currentPage_ = index;
        setElementPosition();
    } else if (currentPage_ == -1) {
        currentPage_ = index;
        moveActionFirst(duration);
    } else if (currentPage_ < index) {
        currentPage_ = index;
        moveActionNext(duration);
    } else if (index < currentPage_) {
        currentPage_ = index;
        moveActionPrev(duration);
    }
    // Also reached when the index equals the current page. Clicking right on the last page plays
    // the sound, moves nothing and still informs the delegate.
    if (indicatorDelegate_) indicatorDelegate_->gotoPage(currentPage_);
}

void SHScrollPageScale::clickLeft(engine::Ref* sender) {
    // There is no drag check here, unlike in SHScrollPage, so the click goes straight through.
    clickLeftWithoutScroll(sender);
}
void SHScrollPageScale::clickRight(engine::Ref* sender) {
    clickRightWithoutScroll(sender);
}

void SHScrollPageScale::clickLeftWithoutScroll(engine::Ref*) {
    engine::AudioEngine::getInstance()->playEffect("anniujihuo2.wav");
    gotoPage(currentPage_ - 1, 0.3f);
}

void SHScrollPageScale::clickRightWithoutScroll(engine::Ref*) {
    engine::AudioEngine::getInstance()->playEffect("anniujihuo2.wav");
    gotoPage(currentPage_ + 1, 0.3f);
}
