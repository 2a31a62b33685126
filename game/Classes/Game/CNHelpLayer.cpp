#include "CNHelpLayer.h"

#include "CNPlaceholder.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtilities.h"

CNHelpLayer* CNHelpLayer::create(std::function<void(engine::Ref*)> onClose) {
    return engine::createAutoreleased<CNHelpLayer>([&](CNHelpLayer& layer) {
        if (!layer.initWithColor(engine::Color4B(0, 0, 0, 191))) return false;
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
        if (!close || !menu) return false;
        menu->setHandlerPriority(kTouchPriority - 1);
        menu->setPosition(layer.helpImage->getAnchorPointInPoints());
        close->setPosition(engine::Vec2(180, 132));
        layer.helpImage->addChild(menu);
        layer.closeButton = close;
        layer.setTouchMode(TouchMode::ONE_BY_ONE);
        layer.setTouchEnabled(true);
        return true;
    });
}

void CNHelpLayer::registerWithTouchDispatcher() {
    // Level with the level's own menus but registered after them, so it is served first; its own
    // close button sits one step further ahead.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    LayerColor::registerWithTouchDispatcher();
}

bool CNHelpLayer::ccTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)touch;
    (void)event;
    return true;
}
