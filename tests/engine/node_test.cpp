/*
 * Checks how nodes are placed, ordered, tinted and told about entering and leaving a scene. The
 * transform tests convert points between node and world space, where y grows upwards, and compare
 * them with positions worked out by hand. Most of the others build a small tree and read its state
 * back. The life cycle test needs a running scene, and logs each callback to check the order
 * across parent and child.
 */
#include <gmock/gmock.h>

#include "EngineTest.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class NodeTest : public EngineTest {};

// Rotation goes through floating-point sines and cosines, so points are compared within a
// thousandth and not exactly.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

TEST_F(NodeTest, TransformPlacesTheAnchorAtThePosition) {
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 100);
    // The anchor, half of 100x50, is the local point (50, 25) and lands on the position. The local
    // origin lies that much lower and further left, at (150, 75).
    expectNear(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 100));
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(150, 75));

    // Clockwise: the node's +x axis turns to point down the screen.
    n->setRotation(90);
    // This point is 50 to the right of the anchor, and after the quarter turn it is 50 below it:
    // 100 - 50 = 50.
    expectNear(n->convertToWorldSpace(Vec2(100, 25)), Vec2(200, 50));
    n->setRotation(0);
    n->setScale(2, 3);
    // The distances to the anchor grow to 50 * 2 = 100 and 25 * 3 = 75, which puts the corner at
    // (200 - 100, 100 - 75).
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 25));
    EXPECT_EQ(n->boundingBox(), Rect(100, 25, 200, 150));
}

TEST_F(NodeTest, WorldAndNodeSpaceAreInverse) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(30, 40);
    parent->setRotation(30);
    parent->setScale(1.5f);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.25f, 1));
    child->setPosition(7, -3);
    child->setRotation(-70);
    child->setScale(0.5f, 2);
    parent->addChild(child);
    // Parent and child are both rotated and scaled, the child unevenly, so the way back only works
    // if the whole chain is inverted in the right order. The AR pair measures from the child's
    // anchor instead of its corner.
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -8), Vec2(240, 160)}) {
        expectNear(child->convertToWorldSpace(child->convertToNodeSpace(p)), p);
        expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR(p)), p);
    }
    Touch touch(0, Vec2(31, 42));
    expectNear(child->convertTouchToNodeSpace(&touch), child->convertToNodeSpace(Vec2(31, 42)));
}

TEST_F(NodeTest, LayersArePositionedByTheirCorner) {
    RefPtr<Layer> layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getWinSize());
    layer->setPosition(10, 20);
    expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20));
    // Scaling still happens about the centre.
    layer->setScale(0.5f);
    // The centre (240, 160) is the fixed point of the scaling, so it is merely moved by the
    // position (10, 20).
    expectNear(layer->convertToWorldSpace(Vec2(240, 160)), Vec2(250, 180));
}

TEST_F(NodeTest, ChildrenAreKeptInZThenArrivalOrder) {
    RefPtr<Node> parent = Node::create();
    auto add = [&](int z, int tag) {
        Node* n = Node::create();
        parent->addChild(n, z, tag);
        return n;
    };
    add(0, 1);
    add(-1, 2);
    Node* three = add(0, 3);
    add(5, 4);
    add(-1, 5);
    auto tags = [&] {
        std::vector<int> t;
        for (Node* c : parent->getChildren()) t.push_back(c->getTag());
        return t;
    };
    // Tags 2 and 5 share z -1, then come 1 and 3 at z 0, and 4 at z 5. Equal z keeps the order of
    // arrival.
    EXPECT_THAT(tags(), ::testing::ElementsAre(2, 5, 1, 3, 4));
    parent->reorderChild(parent->getChildByTag(1), 0);  // same z again: goes after its equals
    EXPECT_THAT(tags(), ::testing::ElementsAre(2, 5, 3, 1, 4));
    three->setZOrder(10);
    // The new z moves the node within its parent's list straight away, without a frame being run.
    EXPECT_THAT(tags(), ::testing::ElementsAre(2, 5, 1, 4, 3));
    Node* grandChild = Node::create();
    three->addChild(grandChild);
    grandChild->addChild(parent.get());  // would make a loop: refused
    EXPECT_EQ(parent->getParent(), nullptr);
    parent->addChild(three);  // already has a parent: refused
    // Still the five from before: the refused call neither duplicated the child nor dropped it.
    EXPECT_EQ(parent->getChildrenCount(), 5u);
    parent->removeChildByTag(5);
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 4u);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenAsked) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(128);
    // Without cascading, the child shows its own 128 whatever its parent has.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The two are multiplied as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

// Writes each life cycle call into a shared log before passing it to Node, which is what reaches
// the children. Logging first therefore puts a parent ahead of its child. The log is not owned and
// must outlive the node.
class LifeRecorder : public Node {
public:
    static LifeRecorder* create(std::vector<std::string>* log, std::string name) {
        return createAutoreleased<LifeRecorder>([&](LifeRecorder& n) {
            n.log_ = log;
            n.name_ = std::move(name);
            return true;
        });
    }
    void onEnter() override {
        log_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back("done " + name_);
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + name_);
        Node::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(NodeTest, LifeCycleRunsDownTheTree) {
    HeadlessDriver driver;
    std::vector<std::string> log;
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    // Runs a frame so that the scene is active before anything is added to it.
    driver.runFrame();
    LifeRecorder* parent = LifeRecorder::create(&log, "parent");
    parent->addChild(LifeRecorder::create(&log, "child"));
    // Building a tree that is not yet in a scene triggers no callbacks.
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    parent->removeFromParent();
    // Each stage passes through the whole branch before the next begins: both nodes enter before
    // either is done, and both exit before either is cleaned up. Adding to a running scene and
    // removing again call all of this at once, with no further frame.
    EXPECT_THAT(log, ::testing::ElementsAre("enter parent", "enter child", "done parent", "done child",
                                            "exit parent", "exit child", "cleanup parent", "cleanup child"));
}

}  // namespace
