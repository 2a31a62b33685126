/*
 * Draws a push button from a title label and per-state backgrounds, and turns touches into event
 * bits for registered handlers. The flags enabled_, highlighted_ and selected_ decide the state;
 * setters change a flag, text, colour or size and then call needsLayout, which applies the look of
 * the current state. The touch methods keep pushed_ for the press in progress and update the
 * highlight before they call sendEvents. Since a handler may drop the button, they use no member
 * after sendEvents returns.
 */
#include "engine/widgets/ControlButton.h"

#include <algorithm>

#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {

ControlButton* ControlButton::create() {
    return createAutoreleased<ControlButton>([](ControlButton& b) { return b.init(); });
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return createAutoreleased<ControlButton>([&](ControlButton& b) {
        return b.initWithLabelAndBackground(Label::create("", "Helvetica", 12), background);
    });
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
    return createAutoreleased<ControlButton>(
        [&](ControlButton& b) { return b.initWithLabelAndBackground(title, background); });
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return createAutoreleased<ControlButton>([&](ControlButton& b) {
        return b.initWithLabelAndBackground(Label::create(title, fontName, fontSize), Scale9Sprite::create());
    });
}

ControlButton::~ControlButton() = default;

bool ControlButton::init() {
    return initWithLabelAndBackground(Label::create("", "Helvetica", 12), Scale9Sprite::create());
}

// Fails without a title, but accepts a null background; the button is then sized from its title
// unless a preferred size is set.
bool ControlButton::initWithLabelAndBackground(Label* title, Scale9Sprite* background) {
    if (!Layer::init() || !title) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchMode(TouchMode::ONE_BY_ONE);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    title_ = title;
    title_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(title_.get(), 1);
    // The label's own text and colour become the normal entries; needsLayout writes from these
    // maps and would otherwise blank the label and turn it white.
    titles_[State::NORMAL] = title->getString();
    titleColors_[State::NORMAL] = title->getColor();
    if (background) setBackgroundSpriteForState(background, State::NORMAL);
    needsLayout();
    return true;
}

void ControlButton::setTitleForState(const std::string& title, State state) {
    titles_[state] = title;
    needsLayout();
}

// Tries the state's own title, then the normal one, then gives an empty string. A stored empty
// string counts as the state's own and hides the normal title.
std::string ControlButton::getTitleForState(State state) const {
    auto it = titles_.find(state);
    if (it != titles_.end()) return it->second;
    it = titles_.find(State::NORMAL);
    return it != titles_.end() ? it->second : std::string();
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    titleColors_[state] = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    auto it = titleColors_.find(state);
    if (it != titleColors_.end()) return it->second;
    it = titleColors_.find(State::NORMAL);
    return it != titleColors_.end() ? it->second : Color3B::WHITE;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* background, State state) {
    auto it = backgrounds_.find(state);
    // The old sprite must leave the node tree before its map entry goes; otherwise it would stay a
    // child that needsLayout no longer hides or resizes.
    if (it != backgrounds_.end() && it->second) removeChild(it->second.get(), true);
    if (!background) {
        backgrounds_.erase(state);
    } else {
        backgrounds_[state] = background;
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(background, 0);
    }
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    auto it = backgrounds_.find(state);
    if (it != backgrounds_.end()) return it->second.get();
    it = backgrounds_.find(State::NORMAL);
    return it != backgrounds_.end() ? it->second.get() : nullptr;
}

Scale9Sprite* ControlButton::getBackgroundSprite() const {
    return getBackgroundSpriteForState(getState());
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    adjustBackground_ = adjust;
    needsLayout();
}

// The order of the checks is the priority: a selected button under a finger is HIGHLIGHTED and
// goes back to SELECTED on release.
ControlButton::State ControlButton::getState() const {
    if (!enabled_) return State::DISABLED;
    if (highlighted_) return State::HIGHLIGHTED;
    if (selected_) return State::SELECTED;
    return State::NORMAL;
}

void ControlButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Without this the button would come back highlighted when it is enabled again.
    if (!enabled) highlighted_ = false;
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}

void ControlButton::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

// Brings label, backgrounds and content size in line with the current state. Text or colour set
// directly on the label lasts only until the next call. The early return covers setters that run
// before init has stored a label.
void ControlButton::needsLayout() {
    if (!title_) return;
    State state = getState();
    std::string text = getTitleForState(state);
    if (title_->getString() != text) title_->setString(text);
    title_->setColor(getTitleColorForState(state));

    Scale9Sprite* shown = getBackgroundSprite();
    Size size = preferredSize_;
    // A preferred size counts only when both sides are positive; (100, 0) is ignored as a whole.
    // Wrapping a 60 x 20 title with the default margins gives 60 + 2 * 24 = 108 by 20 + 2 * 12 =
    // 44.
    if (size.width <= 0 || size.height <= 0) {
        const Size& t = title_->getContentSize();
        if (adjustBackground_ || !shown)
            size = Size(t.width + 2 * marginH_, t.height + 2 * marginV_);
        else
            size = shown->getOriginalSize();
    }
    for (auto& [s, background] : backgrounds_) {
        // Compares sprites, not states, so the normal background stays visible when a state falls
        // back to it.
        background->setVisible(background.get() == shown);
        background->setPreferredSize(size);
        background->setPosition(Vec2(size.width / 2, size.height / 2));
    }
    title_->setPosition(Vec2(size.width / 2, size.height / 2));
    Node::setContentSize(size);
}

void ControlButton::addTargetWithActionForControlEvents(Handler handler, unsigned events) {
    // An empty handler or event mask is dropped silently, so sendEvents can call stored handlers
    // unchecked.
    if (handler && events) handlers_.push_back({std::move(handler), events});
}

void ControlButton::setTouchUpInsideCallback(std::function<void(Ref* sender)> callback) {
    if (!callback) return;
    addTargetWithActionForControlEvents([cb = std::move(callback)](Ref* sender, EventType) { cb(sender); },
                                        TOUCH_UP_INSIDE);
}

void ControlButton::sendEvents(unsigned events) {
    // A handler may remove or add handlers, or drop the button; work on a copy with the button kept.
    RefPtr<ControlButton> self(this);
    std::vector<Entry> handlers = handlers_;
    // Goes through the bits from TOUCH_DOWN to TOUCH_CANCEL, so a handler registered for several
    // events gets one call per sent bit, with that single bit as its type.
    for (unsigned bit = 1; bit != 0 && bit <= TOUCH_CANCEL; bit <<= 1) {
        if (!(events & bit)) continue;
        for (const Entry& e : handlers)
            if (e.events & bit) e.handler(this, static_cast<EventType>(bit));
    }
}

bool ControlButton::isTouchInside(const Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// Hiding an ancestor leaves this node's own flag set, so the whole parent chain is checked.
bool ControlButton::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void ControlButton::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool ControlButton::ccTouchBegan(Touch* touch, Event*) {
    // pushed_ turns away a second finger while the first is still down.
    if (!enabled_ || pushed_ || !isShownOnScreen() || !isTouchInside(touch)) return false;
    pushed_ = true;
    setHighlighted(true);
    sendEvents(TOUCH_DOWN);
    return true;
}

void ControlButton::ccTouchMoved(Touch* touch, Event*) {
    if (!pushed_) return;
    // Disabled in mid-press: the press ends at the next move, and the later release sends nothing
    // because pushed_ is false.
    if (!enabled_) {
        pushed_ = false;
        setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(touch);
    // The highlight also records where the finger was at the last move: crossing the border gives
    // DRAG_ENTER or DRAG_EXIT, staying on one side gives DRAG_INSIDE or DRAG_OUTSIDE.
    if (inside && !highlighted_) {
        setHighlighted(true);
        sendEvents(DRAG_ENTER);
    } else if (inside) {
        sendEvents(DRAG_INSIDE);
    } else if (highlighted_) {
        setHighlighted(false);
        sendEvents(DRAG_EXIT);
    } else {
        sendEvents(DRAG_OUTSIDE);
    }
}

void ControlButton::ccTouchEnded(Touch* touch, Event*) {
    if (!pushed_) return;
    // Cleared before the handlers run, so they find the button at rest.
    pushed_ = false;
    setHighlighted(false);
    if (!enabled_) return;
    sendEvents(isTouchInside(touch) ? TOUCH_UP_INSIDE : TOUCH_UP_OUTSIDE);
}

void ControlButton::ccTouchCancelled(Touch*, Event*) {
    if (!pushed_) return;
    pushed_ = false;
    setHighlighted(false);
    sendEvents(TOUCH_CANCEL);
}

}  // namespace engine
