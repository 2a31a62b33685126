/*
 * Turns one touch at a time into the selection and activation of child items, and can lay its
 * children out in a column or a row. A touch is claimed in ccTouchBegan, the selection follows the
 * finger in ccTouchMoved, and both ending and cancelling clear it, but only ending activates. The
 * tracking flag and the selected item carry this state between the calls, and onExit resets them
 * so that a menu taken off stage in mid-touch can claim a new one later.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>([&](Menu& m) { return m.initWithArray(items); });
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchPriority(HANDLER_PRIORITY);
    setSwallowsTouches(true);
    // The menu is not on stage yet during a normal creation, so this only sets the flag, and
    // onEnter does the registering.
    setTouchEnabled(true);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void Menu::onExit() {
    if (tracking_ && selectedItem_) selectedItem_->unselected();
    tracking_ = false;
    selectedItem_ = nullptr;
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const auto& children = getChildren();
    // Topmost first: the last drawn child wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space lets the plain content size serve as the hit area, with
        // the origin at its lower left corner.
        Vec2 local = item->convertTouchToNodeSpace(touch);
        Rect r(Vec2::ZERO, item->getContentSize());
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // A second finger is refused while the first is tracked, so two touches cannot fight over the
    // selected item.
    if (tracking_ || !enabled_) return false;
    // A hidden ancestor hides the menu as well, so the whole parent chain has to be visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    tracking_ = true;
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event* event) {
    (void)event;
    // Null when the finger is off the items. The touch stays tracked, so sliding back selects an
    // item again, while releasing there activates nothing.
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::ccTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    tracking_ = false;
    // The state is cleared and the item held before its callback runs, since that callback may
    // remove the item or take this menu off stage.
    RefPtr<MenuItem> item(selectedItem_);
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::ccTouchCancelled(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(5);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starts at minus one padding because the loop adds one per child, though gaps lie only
    // between them. Heights 40 and 20 with padding 5 give 65, so y starts at 32.5 and the centres
    // land at 12.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(5);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // The same sum along x, from left to right: widths 30 and 50 with padding 10 give 90, so x
    // starts at -45 and the centres land at -30 and 20.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine
