// The element of the scene tree. A node has a position (of its anchor point, in the parent's
// space), an anchor point (0..1 of its content size), scale, clockwise rotation in degrees,
// visibility, opacity, colour, z-order, tag and name; children draw in (z-order, arrival) order,
// negative z below the node itself. A node off stage keeps its callbacks and actions paused until
// it enters a running scene.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color3B.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    using SEL_SCHEDULE = void (Node::*)(float);

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // When set, the position is that of the lower-left corner whatever the anchor (scenes and
    // layers); the anchor still is the centre of scale and rotation.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (equal to y for uniformly scaled nodes).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Appearance.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    // Own opacity times that of every ancestor up the cascading chain.
    std::uint8_t getDisplayedOpacity() const;
    // When on, children's displayed opacity and colour are multiplied by this node's.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Identity and attached data.
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained while attached.
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    // Tree. addChild retains the child; a child that already has a parent is not added again.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // Moves the child to the z-order, after every child of that z-order.
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In drawing order: (z-order, arrival).
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }

    // Life on stage; each runs down the tree.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops the actions and callbacks of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Transforms.
    AffineTransform nodeToParentTransform() const;
    AffineTransform getNodeToParentTransform() const { return nodeToParentTransform(); }
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform getNodeToWorldTransform() const { return nodeToWorldTransform(); }
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    // Points relative to the node's lower-left corner.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Points relative to the node's anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned box around it).
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // Actions. runAction retains the action and returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;
    std::size_t getNumberOfRunningActions() const { return numberOfRunningActions(); }

    // Scheduled callbacks by member function (identified by the function)...
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0) {
        schedule(method, interval, REPEAT_FOREVER_, 0);
    }
    template <class T>
    void schedule(void (T::*method)(float), float interval, unsigned repeat, float delay) {
        T* self = static_cast<T*>(this);
        scheduleKeyed([self, method](float dt) { (self->*method)(dt); }, interval, repeat, delay,
                      methodKey(method));
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unscheduleKeyed(methodKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduledKeyed(methodKey(method));
    }
    // ...or by function and key. The repeat count is the number of runs after the first.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Per-frame `update(dt)`; lower priority runs first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void unscheduleAllSelectors();
    void unscheduleAllCallbacks() { unscheduleAllSelectors(); }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Drawing: visit composes the transform, draws the children below, the node, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer& renderer, const AffineTransform& world);

    // Position in its parent's child order, for sorting children of equal z.
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    // Called whenever the transform or size changes (labels and sprites rebuild their quads).
    virtual void transformChanged() {}
    void insertChild(Node* child, int zOrder);

private:
    static constexpr unsigned REPEAT_FOREVER_ = 0xFFFFFFFEu;
    template <class M>
    static std::string methodKey(M method) {
        std::string key("m:");
        key.append(reinterpret_cast<const char*>(&method), sizeof(method));
        return key;
    }
    void scheduleKeyed(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                       const std::string& key);
    void unscheduleKeyed(const std::string& key);
    bool isScheduledKeyed(const std::string& key) const;
    void detachChild(Node* child, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
    int zOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    bool running_ = false;
};

}  // namespace engine
