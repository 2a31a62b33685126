/*
 * Loads up to three pictures as sprites and hands them, with the callback, to the sprite-based
 * item it derives from.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createAutoreleased<MenuItemImage>([&](MenuItemImage& m) {
        return m.initWithFiles(normalFile, selectedFile, disabledFile, std::move(callback));
    });
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
    Sprite* normal = Sprite::create(normalFile);
    // The normal picture is the only required one; failing here, before the others are loaded,
    // makes the creation fail.
    if (!normal) return false;
    // An empty name skips loading and passes null. The result is not checked, so a missing
    // selected or disabled picture does not stop the item here.
    Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    return initWithNormalSprite(normal, selected, disabled, std::move(callback));
}

}  // namespace engine
