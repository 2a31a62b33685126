// A push button: a nine-patch background and a title label, each chosen per state (normal,
// highlighted while pressed, disabled, selected; a state without its own falls back to normal).
// It takes touches one by one at its touch priority and swallows those that begin on it; a touch
// released inside fires the touch-up-inside handlers. By default the background wraps the title
// with margins; a preferred size fixes it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color3B.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class Label;
class Scale9Sprite;

class ControlButton : public Layer {
public:
    enum class State { NORMAL, HIGHLIGHTED, DISABLED, SELECTED };
    // Event bits; handlers name the ones they want.
    enum EventType : unsigned {
        TOUCH_DOWN = 1u << 0,
        DRAG_INSIDE = 1u << 1,
        DRAG_OUTSIDE = 1u << 2,
        DRAG_ENTER = 1u << 3,
        DRAG_EXIT = 1u << 4,
        TOUCH_UP_INSIDE = 1u << 5,
        TOUCH_UP_OUTSIDE = 1u << 6,
        TOUCH_CANCEL = 1u << 7,
    };
    using Handler = std::function<void(Ref* sender, EventType event)>;

    static constexpr float DEFAULT_MARGIN_H = 24;
    static constexpr float DEFAULT_MARGIN_V = 12;

    static ControlButton* create();
    static ControlButton* create(Scale9Sprite* background);
    static ControlButton* create(Label* title, Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    ~ControlButton() override;
    bool init() override;
    bool initWithLabelAndBackground(Label* title, Scale9Sprite* background);

    void setTitleForState(const std::string& title, State state);
    std::string getTitleForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Color3B getTitleColorForState(State state) const;
    void setBackgroundSpriteForState(Scale9Sprite* background, State state);
    Scale9Sprite* getBackgroundSpriteForState(State state) const;
    Label* getTitleLabel() const { return title_.get(); }
    // The background now shown.
    Scale9Sprite* getBackgroundSprite() const;

    // Zero: wrap the title.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setMargins(float horizontal, float vertical);
    // When off (and no preferred size), the background keeps its picture's size.
    void setAdjustBackgroundImage(bool adjust);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    State getState() const;

    void addTargetWithActionForControlEvents(Handler handler, unsigned events);
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*method)(Ref*, EventType), unsigned events) {
        addTargetWithActionForControlEvents(
            [target, method](Ref* s, EventType e) { (target->*method)(s, e); }, events);
    }
    // The common case: one callback for a press released on the button.
    void setTouchUpInsideCallback(std::function<void(Ref* sender)> callback);
    void removeAllHandlers() { handlers_.clear(); }

    // Whether the touch lies on the button's rectangle.
    bool isTouchInside(const Touch* touch) const;

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

private:
    void needsLayout();
    void sendEvents(unsigned events);
    bool isShownOnScreen() const;

    RefPtr<Label> title_;
    std::map<State, std::string> titles_;
    std::map<State, Color3B> titleColors_;
    std::map<State, RefPtr<Scale9Sprite>> backgrounds_;
    struct Entry {
        Handler handler;
        unsigned events;
    };
    std::vector<Entry> handlers_;
    Size preferredSize_;
    float marginH_ = DEFAULT_MARGIN_H, marginV_ = DEFAULT_MARGIN_V;
    bool adjustBackground_ = true;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool pushed_ = false;
};

}  // namespace engine
