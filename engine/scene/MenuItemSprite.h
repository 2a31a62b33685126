// A menu item shown by up to three nodes: normal, selected (while pressed; falls back to normal)
// and disabled (falls back to normal). Its size is the normal image's.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace engine {

// Subclasses MenuItem and overrides its state setters so that each state change also refreshes
// which image is visible.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    // Takes the callback as third argument, so callers without a disabled image need not pass a
    // null. A call with two nodes alone resolves to the overload with defaults.
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    // Both templates wrap target and member function into a Callback through bind, then share the
    // creation path of the plain overload.
    template <class T>
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target,
                                  void (T::*method)(Ref*)) {
        return create(normal, selected, disabled, bind(target, method));
    }
    template <class T>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target, void (T::*method)(Ref*)) {
        return create(normal, selected, nullptr, bind(target, method));
    }
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

    // Each slot keeps its own reference besides the one the child list holds, so the getters'
    // pointers stay valid while the slot is filled.
    RefPtr<Node> normal_;
    RefPtr<Node> selected_;
    RefPtr<Node> disabled_;
};

}  // namespace engine
