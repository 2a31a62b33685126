/*
 * Moves a container node behind a fixed window in answer to drags, flings and animated offset
 * changes, and draws it clipped. The container's position is the one record of the offset; drags,
 * decelerate and the tagged move action change it, and contentOffsetChanged reports it. A release
 * either starts decelerate, which runs per frame until the speed is low, or goes straight to
 * relocateContainer, which animates the content back into its bounds. An animated move first
 * cancels the fling, since both would write the position.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/widgets/ScrollViewDelegate.h"

namespace engine {

namespace {
constexpr float ANIMATED_OFFSET_DURATION = 0.15f;
constexpr float BOUNCE_DURATION = 0.15f;
// Per-frame keep of the release speed, and the speed (points per frame) below which it stops.
constexpr float DECELERATION = 0.95f;
constexpr float STOP_SPEED = 1.0f;
const char* const DECELERATE_KEY = "scrollview.decelerate";
const char* const ANIMATED_KEY = "scrollview.animated";
}  // namespace

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>([](ScrollView& v) { return v.init(); });
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(
        [&](ScrollView& v) { return v.initWithViewSize(viewSize, container); });
}

ScrollView::~ScrollView() {
    // The container may outlive the view; its animated move calls back into the view.
    if (container_) container_->stopActionByTag(ANIMATED_SCROLL_TAG);
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) container = Node::create();
    if (!container) return false;
    setContainer(container);
    setViewSize(viewSize);
    setTouchMode(TouchMode::ONE_BY_ONE);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Calls the base version because this class's setContentSize resizes the container, not the
    // view.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_.get()) return;
    if (container_) {
        // The animated move calls back into this view, so it must not run on in a container that
        // has left it.
        container_->stopAllActions();
        removeChild(container_.get(), true);
    }
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    // With the anchor at the lower-left corner, the position is the content offset itself,
    // whatever the container's scale.
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_.get());
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) {
        container_->setContentSize(size);
    }
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size::ZERO;
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2::ZERO;
}

// A 200-wide view on a 500-wide container gives 200 - 500 = -300; at scale 0.5 it gives 200 - 250
// = -50. A 150-wide container gives min(0, 50) = 0, so small content rests at the corner. The
// result is never above 0, as std::clamp in clampedOffset needs its low bound no higher than its
// high one.
Vec2 ScrollView::minContainerOffset() const {
    Size c = getContainerSize();
    float w = c.width * container_->getScaleX(), h = c.height * container_->getScaleY();
    return Vec2(std::min(0.f, viewSize_.width - w), std::min(0.f, viewSize_.height - h));
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return Vec2(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATED_OFFSET_DURATION);
        return;
    }
    if (!container_) return;
    container_->stopActionByTag(ANIMATED_SCROLL_TAG);
    // Stopping the action skips its final callback, so the per-frame step is removed here;
    // otherwise the delegate would go on being notified.
    unschedule(ANIMATED_KEY);
    container_->setPosition(offset);
    contentOffsetChanged();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!container_) return;
    if (duration <= 0) {
        setContentOffset(offset, false);
        return;
    }
    unschedule(DECELERATE_KEY);
    container_->stopActionByTag(ANIMATED_SCROLL_TAG);
    // The view is retained by the sequence's callback only through the container, which it owns.
    Action* move = Sequence::create(MoveTo::create(duration, offset),
                                    CallFunc::create([this] { animatedScrollDone(); }));
    move->setTag(ANIMATED_SCROLL_TAG);
    container_->runAction(move);
    // The action moves the container without telling the delegate, so this step reports the
    // progress until animatedScrollDone removes it.
    schedule([this](float dt) { animatedScrollStep(dt); }, ANIMATED_KEY);
}

bool ScrollView::isAnimating() const {
    return container_ && container_->getActionByTag(ANIMATED_SCROLL_TAG);
}

void ScrollView::animatedScrollStep(float) {
    contentOffsetChanged();
}

void ScrollView::animatedScrollDone() {
    unschedule(ANIMATED_KEY);
    // A last report, so that the delegate hears the end offset.
    contentOffsetChanged();
}

void ScrollView::contentOffsetChanged() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

Rect ScrollView::getViewRect() const {
    AffineTransform world = nodeToWorldTransform();
    return world.apply(Rect(0, 0, viewSize_.width, viewSize_.height));
}

// The bounding box is in the parent's space, so the parent's transform takes it to world space,
// where the view rectangle is. Visibility flags play no part.
bool ScrollView::isNodeVisible(Node* node) const {
    if (!node) return false;
    Rect box = node->getBoundingBox();
    Node* parent = node->getParent();
    if (parent) box = parent->nodeToWorldTransform().apply(box);
    return getViewRect().intersectsRect(box);
}

bool ScrollView::isTouchInView(const Touch* touch) const {
    return getViewRect().containsPoint(touch->getLocation());
}

void ScrollView::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

bool ScrollView::ccTouchBegan(Touch* touch, Event*) {
    if (!isVisible() || dragging_) return false;
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!isTouchInView(touch)) return false;
    // A touch catches content that is still gliding.
    unschedule(DECELERATE_KEY);
    dragging_ = true;
    touchMoved_ = false;
    touchPoint_ = touch->getLocation();
    scrollVelocity_ = Vec2::ZERO;
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch, Event*) {
    if (!dragging_ || !container_) return;
    Vec2 now = touch->getLocation();
    Vec2 delta = now - touchPoint_;
    // touchPoint_ stays put until the threshold is passed, so small steps add up: after two moves
    // of 4 points the first delta, 4, is ignored and the second, 8, moves the content by all 8.
    // The test precedes the direction filter, so a sideways move in a vertical view also counts as
    // a drag.
    if (!touchMoved_ && delta.length() < DRAG_THRESHOLD) return;
    touchMoved_ = true;
    touchPoint_ = now;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    if (direction_ == Direction::NONE) delta = Vec2::ZERO;
    container_->stopActionByTag(ANIMATED_SCROLL_TAG);
    Vec2 offset = getContentOffset() + delta;
    if (!bounceable_) offset = clampedOffset(offset);
    scrollVelocity_ = delta;
    container_->setPosition(offset);
    contentOffsetChanged();
}

void ScrollView::ccTouchEnded(Touch*, Event*) {
    if (!dragging_) return;
    dragging_ = false;
    if (touchMoved_ && scrollVelocity_.length() >= STOP_SPEED) {
        schedule([this](float dt) { decelerate(dt); }, DECELERATE_KEY);
        return;
    }
    relocateContainer(true);
}

void ScrollView::ccTouchCancelled(Touch* touch, Event* event) {
    // Ends like a release; otherwise content dragged past an edge would stay there.
    ccTouchEnded(touch, event);
}

void ScrollView::onExit() {
    // If left set, it would make ccTouchBegan refuse touches after the view enters again.
    dragging_ = false;
    unschedule(DECELERATE_KEY);
    Layer::onExit();
}

// Works per frame and ignores the elapsed time. Within the bounds, a release at 10 points per
// frame falls below 1 after 45 frames (10 * 0.95^45 is about 0.99) and glides about 171 points.
void ScrollView::decelerate(float) {
    if (!container_ || dragging_) {
        unschedule(DECELERATE_KEY);
        return;
    }
    scrollVelocity_ *= DECELERATION;
    Vec2 offset = getContentOffset() + scrollVelocity_;
    Vec2 clamped = clampedOffset(offset);
    // Past an edge the content stops at once without bouncing, or slows sharply with it.
    if (!bounceable_) {
        if (clamped.x != offset.x) scrollVelocity_.x = 0;
        if (clamped.y != offset.y) scrollVelocity_.y = 0;
        offset = clamped;
    } else if (clamped != offset) {
        // Together with DECELERATION this leaves 0.475 of the speed per frame: 10 falls to 4.75,
        // 2.26, 1.07 and 0.51, so the glide ends after four frames past the edge.
        scrollVelocity_ *= 0.5f;
    }
    container_->setPosition(offset);
    contentOffsetChanged();
    if (scrollVelocity_.length() < STOP_SPEED) {
        unschedule(DECELERATE_KEY);
        relocateContainer(true);
    }
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 offset = getContentOffset();
    Vec2 target = clampedOffset(offset);
    if (target == offset) return;
    if (animated)
        setContentOffsetInDuration(target, BOUNCE_DURATION);
    else
        setContentOffset(target, false);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer, parentTransform);
        return;
    }
    // The clip box is built from the parent transform that Layer::visit also gets, so the window
    // follows the drawn content. The hidden case returns earlier, which keeps pushClip and popClip
    // paired.
    AffineTransform world = nodeToParentTransform().concat(parentTransform);
    Rect box = world.apply(Rect(0, 0, viewSize_.width, viewSize_.height));
    renderer.pushClip({box.origin.x, box.origin.y, box.size.width, box.size.height});
    Layer::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace engine
