/*
 * Builds a dark overlay with a help picture and a close button on it, and plays its closing
 * animation. create hands onClose to the button and does not itself tie the button to dismiss, so
 * the callback has to call that. dismiss fades the layer, shrinks the picture and then lets the
 * layer remove itself.
 */
#include "CNHelpLayer.h"

#include "CNCommon.h"
#include "CNPlaceholder.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"

CNHelpLayer* CNHelpLayer::create(std::function<void(engine::Ref*)> onClose) {
    return engine::createAutoreleased<CNHelpLayer>([&](CNHelpLayer& layer) {
        if (!layer.init()) return false;
        layer.setColor(engine::Color3B(0, 0, 0));
        // About three quarters of 255, so the level still shows through.
        layer.setOpacity(191);
        layer.setIsSelfDismiss(false);
        const engine::Size device = SHPlatform::sharedPlatform()->getDeviceSize();
        const engine::Size window = engine::Director::getInstance()->getWinSize();

        const std::string picture = SHLanguages::curLanguages()->valueForFile("help/help.png");
        layer.helpImage = CNPlaceholder::createSprite(picture, engine::Size(400, 280));
        if (!layer.helpImage) return false;
        layer.helpImage->setPosition(engine::Vec2(window.width / 2, window.height / 2));
        layer.helpImage->setScale(SHUtilities::calculateFitScaleTimes(device));
        layer.addChild(layer.helpImage, 0, 0);

        engine::Sprite* normal = CNPlaceholder::createSprite("help/close1.png", engine::Size(32, 32));
        engine::Sprite* pressed = CNPlaceholder::createSprite("help/close2.png", engine::Size(32, 32));
        engine::MenuItemSprite* close = engine::MenuItemSprite::create(normal, pressed, std::move(onClose));
        engine::Menu* menu = engine::Menu::create(close, nullptr);
        // Create fails as a whole here: with self-dismissal off, an overlay without its button
        // would give the player no way to close it.
        if (!close || !menu) return false;
        // The image's anchor point becomes the menu's origin, so the button is placed from the
        // centre of the picture: on one of 400 by 280, (180, 132) is 20 from the right edge and 8
        // from the top.
        menu->setPosition(layer.helpImage->getAnchorPointInPoints());
        close->setPosition(engine::Vec2(180, 132));
        layer.helpImage->addChild(menu);
        layer.closeButton = close;
        return true;
    });
}

void CNHelpLayer::dismiss() {
    runAction(
        engine::Sequence::create(engine::FadeTo::create(0.4f, 0), engine::RemoveSelf::create(), nullptr));
    // Shorter than the 0.4 second fade, so the picture has shrunk away before the layer goes.
    if (helpImage) helpImage->runAction(engine::ScaleTo::create(0.3f, 0));
    CNPlayEffect("anniujihuo2.wav");
}
