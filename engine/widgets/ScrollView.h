// A clipping window of a fixed view size onto a movable container node. The content offset is the
// container's position: (0, 0) shows the container's lower-left corner at the view's lower-left
// corner; dragging moves it along the allowed direction, within the container's bounds unless
// bouncing is on (then it springs back on release). Moves can be animated. Touches are taken one
// by one at the layer's touch priority, without swallowing, only when they begin inside the view.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollViewDelegate;

class ScrollView : public Layer {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    // Action tag of the animated move of the container.
    static constexpr int ANIMATED_SCROLL_TAG = 0x5c011;
    // A touch counts as a drag once it has moved this far (points).
    static constexpr float DRAG_THRESHOLD = 7;

    // A null container gets an empty node. View size 200 x 200 for create().
    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_.get(); }
    // Replaces the container (the old one is removed with cleanup); offset back to (0, 0).
    void setContainer(Node* container);
    // The size of what scrolls (the container's content size).
    void setContentSize(const Size& size) override;
    Size getContainerSize() const;

    Vec2 getContentOffset() const;
    // Without animation the offset is set at once; with, it moves there in 0.15 s.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves the container to the offset over `duration` seconds (0 = at once); the delegate hears
    // every step.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    bool isAnimating() const;
    // The lowest and highest offsets that keep the view filled (or the content at its corner).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // True while a touch that began in the view is down.
    bool isDragging() const { return dragging_; }
    // True once the current (or last) touch moved far enough to be a drag.
    bool isTouchMoved() const { return touchMoved_; }
    // The view's rectangle in world points.
    Rect getViewRect() const;
    // Whether the node's box lies (partly) inside the view.
    bool isNodeVisible(Node* node) const;

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    // Runs whenever the container moved; tells the delegate. Subclasses lay out what became
    // visible (call the base).
    virtual void contentOffsetChanged();
    Vec2 clampedOffset(const Vec2& offset) const;

private:
    void decelerate(float dt);
    void relocateContainer(bool animated);
    void animatedScrollStep(float dt);
    void animatedScrollDone();
    bool isTouchInView(const Touch* touch) const;

    Size viewSize_;
    RefPtr<Node> container_;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 touchPoint_;
    Vec2 scrollVelocity_;
};

}  // namespace engine
