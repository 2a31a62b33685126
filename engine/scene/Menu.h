// A layer of menu items. It takes touches one by one at priority -128 and swallows the ones it
// claims: a touch that begins on an enabled, visible item selects it, moving shows the item under
// the finger selected, and releasing on an item activates it. Like a layer it is as big as the
// design area; its origin is at the design area's centre until it is positioned.
#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;

class Menu : public Layer {
public:
    static constexpr int HANDLER_PRIORITY = -128;

    static Menu* create();
    // Null entries are skipped (lists may end with a null, as is customary).
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Rest>
    static Menu* create(MenuItem* first, Rest... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setHandlerPriority(int priority) { setTouchPriority(priority); }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

private:
    MenuItem* itemForTouch(const Touch* touch) const;

    bool enabled_ = true;
    bool tracking_ = false;
    MenuItem* selectedItem_ = nullptr;
};

}  // namespace engine
