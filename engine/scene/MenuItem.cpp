/*
 * Keeps an item's callback and its enabled and selected flags, and runs the callback with the item
 * itself as sender. Activating an item that is disabled or has no callback does nothing.
 */
#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create() {
    return create(Callback());
}

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleased<MenuItem>([&](MenuItem& m) { return m.initWithCallback(std::move(callback)); });
}

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Kept alive and copied: the callback may remove this item or replace its callback.
    RefPtr<MenuItem> guard(this);
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    const Vec2& p = getPosition();
    const Size& s = getContentSize();
    const Vec2& a = getAnchorPoint();
    // Steps back from the anchor to the lower left corner: a 100 by 40 item at (200, 50) with a
    // centre anchor gives (150, 30, 100, 40). Scale is not counted.
    return Rect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
}

}  // namespace engine
