// A tappable item of a Menu: enabled flag, selected state while the finger is on it, and the
// callback that runs when a touch is released on it.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);
    template <class T>
    static MenuItem* create(T* target, void (T::*method)(Ref*)) {
        return create(bind(target, method));
    }
    bool initWithCallback(Callback callback);

    // The callback with this item as sender; nothing when disabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // The item's rectangle in its parent's space (where touches hit it).
    Rect rect() const;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    template <class T>
    void setTarget(T* target, void (T::*method)(Ref*)) {
        setCallback(bind(target, method));
    }

protected:
    template <class T>
    static Callback bind(T* target, void (T::*method)(Ref*)) {
        return [target, method](Ref* sender) { (target->*method)(sender); };
    }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
