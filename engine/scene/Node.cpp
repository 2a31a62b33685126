/*
 * Keeps the scene tree together and carries entering, leaving, transforms and drawing down it. A
 * parent holds one reference per child, while the child's parent pointer is a plain back link. The
 * child list is sorted at insertion, and visit depends on that order. Actions and timed callbacks
 * live in the Director's managers with the node as their target; they are added paused while the
 * node is not running, and onEnter and onExit resume and pause them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"

namespace engine {

namespace {
// Shared by all nodes and only ever counted up, so a later insertion gets a higher number under
// whichever parent it happens.
std::uint64_t g_nextArrival = 1;
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}
}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>([](Node& n) { return n.init(); });
}

Node::Node() = default;

Node::~Node() {
    // Nothing may call back into a destroyed node.
    actions()->removeAllActionsFromTarget(this);
    scheduler()->unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // A child may outlive this node if something else retains it, so its back link is cleared
        // before the reference is given up.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformChanged();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}

// The walk ends at the first ancestor that does not cascade, even if one above it does. Each step
// rounds down: own 200 under two cascading parents of 128 gives 100, then 50.
std::uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<std::uint8_t>(value);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return Color3B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

// The child must not be in the list already, and the list must be sorted by z. Inserting z 0 into
// z values -1, 0, 0, 2 puts it at index 3, before the 2. Reference and parent link are left to the
// caller.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = g_nextArrival++;
    // After every child of lower or equal z: (z, arrival) order without sorting.
    auto pos = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(pos, child);
}

void Node::addChild(Node* child) {
    // A null child is passed on with a default so that the three-argument overload, which the
    // shorter ones end in, can reject it.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // These cases return silently, without a reference taken or the tag and z-order changed.
    if (!child || child == this || child->parent_) return;
    // An ancestor as child would make the tree a loop.
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == child) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // The child is fully linked before its handlers run, so they can use the parent. Under a node
    // that is not running, onEnter comes later with the parent's own.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Exit and cleanup run while the child is still linked, so its handlers can still reach the
// parent.
void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Keep the child alive through its exit handlers.
    RefPtr<Node> guard(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The handlers may have changed the list, which invalidates the iterator, or removed this very
    // child. In that case its reference is already given up, and going on would release it twice.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children = children_;
    for (Node* child : children)
        if (child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Only the place in the list changes: the child keeps its parent and reference, and no enter or
// exit handlers run. Even with an unchanged z it gets a new arrival number and moves behind its
// equals.
void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    // With a parent, writing the value directly would break the sorted child list. Without one,
    // the stored value is what addChild(child) uses later.
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

// Looks at direct children only; with duplicate tags the first in drawing order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::onEnter() {
    // Set before the children are entered, so a child added by a handler is entered by addChild at
    // once. The running_ test in the loop then keeps a child from being entered twice.
    running_ = true;
    resumeSchedulerAndActions();
    // A copy: entering children may add or remove children.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so that a child added by an exit handler is not entered on
    // a node that is leaving.
    running_ = false;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

// Works down the whole subtree but leaves the tree links and running_ as they are.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) child->cleanup();
}

// Position (100,50), size 20 by 10, anchor (0.5,0.5) and scale 2 give the anchor (10,5) and a
// translation of (80,40). The point (10,5) then lands on (100,50), the position.
AffineTransform Node::nodeToParentTransform() const {
    float x = position_.x, y = position_.y;
    Vec2 anchor = getAnchorPointInPoints();
    if (ignoreAnchor_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise on screen: a positive angle turns the x axis towards -y.
    float radians = -rotation_ * 3.14159265358979f / 180.0f;
    float cs = 1, sn = 0;
    // Without rotation the exact 1 and 0 are kept and the trigonometry is skipped.
    if (rotation_ != 0) {
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    AffineTransform t(cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x, y);
    // The anchor is the fixed point of scale and rotation.
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Order matters: the node's own transform applies first, then each parent's outwards, as visit
    // composes them on the way down.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // Nothing is cached: each call walks up to the root and inverts the result, so for many points
    // fetch the transform once.
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor offset is in node units, so it must be added before the transform, or scale and
    // rotation would miss it.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch yields the zero vector, which callers cannot tell from a touch at the origin.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::boundingBox() const {
    // Covers this node's content size only; children reaching beyond it do not count.
    return nodeToParentTransform().apply(Rect(Vec2::ZERO, contentSize_));
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused when the node is not running; onEnter resumes it.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    actions()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions()->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    actions()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, const_cast<Node*>(this));
}

std::size_t Node::numberOfRunningActions() const {
    return actions()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::scheduleKeyed(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    // The node is the target, which is what lets pausing, resuming and unscheduleAllSelectors
    // reach the callback without its key.
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::unscheduleKeyed(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduledKeyed(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    // The "f:" prefix keeps string keys apart from the "m:" keys of member functions, so neither
    // kind can replace or cancel the other. unschedule and isScheduled must add the same prefix.
    scheduleKeyed(std::move(callback), 0, REPEAT_FOREVER_, 0, "f:" + key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    scheduleKeyed(std::move(callback), interval, REPEAT_FOREVER_, 0, "f:" + key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduleKeyed(std::move(callback), interval, repeat, delay, "f:" + key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means no runs after the first.
    scheduleKeyed(std::move(callback), 0, 0, delay, "f:" + key);
}

void Node::unschedule(const std::string& key) {
    unscheduleKeyed("f:" + key);
}

bool Node::isScheduled(const std::string& key) const {
    return isScheduledKeyed("f:" + key);
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a plain this, so the destructor's unscheduling is what prevents a call into
    // a dead node. update is virtual, so a subclass's override runs.
    scheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Hides the whole subtree, as the children are visited only from here.
    if (!visible_) return;
    AffineTransform world = nodeToParentTransform().concat(parentTransform);
    // Children are kept in (z, arrival) order: negative z first, then the node, then the rest.
    // Drawing never changes the tree, so the list is walked in place.
    std::size_t i = 0;
    // The index carries over to the second loop: with z values -2, -1, 0, 3, two children are
    // drawn below the node and two above it.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

// Draws nothing by default, so a plain node serves as a group for its children.
void Node::draw(Renderer& renderer, const AffineTransform& world) {
    (void)renderer;
    (void)world;
}

}  // namespace engine
