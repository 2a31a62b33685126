// A menu item made from picture files (normal, selected, disabled; empty names mean none).
#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace engine {

// Offers several ways to create a picture item, with or without a disabled picture and with either
// a callback or a target and method. The target forms wrap the pair into a callback, and the
// shorter forms pass an empty name for the disabled picture.
class MenuItemImage : public MenuItemSprite {
public:
    // Null when the normal picture cannot be loaded.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = "", Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback);
    template <class T>
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, T* target, void (T::*method)(Ref*)) {
        return create(normalFile, selectedFile, disabledFile, bind(target, method));
    }
    // The callback made by bind holds the target as a plain pointer, so the target must stay alive
    // for as long as the item can be activated.
    template <class T>
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, T* target,
                                 void (T::*method)(Ref*)) {
        return create(normalFile, selectedFile, "", bind(target, method));
    }
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Callback callback);
};

}  // namespace engine
