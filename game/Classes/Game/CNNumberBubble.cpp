#include "CNNumberBubble.h"

#include "CNPlaceholder.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

std::string CNNumberBubble::pictureFor(char c) {
    if (c == '+') return "digit/4/digit4_add.png";
    if (c >= '0' && c <= '9') return std::string("digit/4/digit4_") + c + ".png";
    return {};
}

CNNumberBubble* CNNumberBubble::create(int value) {
    return engine::createAutoreleased<CNNumberBubble>([&](CNNumberBubble& bubble) {
        if (!bubble.init()) return false;
        bubble.value = value;
        bubble.text = "+" + std::to_string(value);
        float x = 0, height = 0;
        for (char c : bubble.text) {
            const std::string picture = pictureFor(c);
            if (picture.empty()) continue;
            engine::Sprite* glyph = CNPlaceholder::createSprite(picture, engine::Size(10, 14));
            if (!glyph) continue;
            const engine::Size size = glyph->getContentSize();
            glyph->setAnchorPoint(engine::Vec2(0, 0));
            glyph->setPosition(engine::Vec2(x, 0));
            bubble.addChild(glyph);
            x += size.width;
            if (size.height > height) height = size.height;
        }
        bubble.setContentSize(engine::Size(x, height));
        bubble.setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        bubble.setCascadeOpacityEnabled(true);
        return true;
    });
}
