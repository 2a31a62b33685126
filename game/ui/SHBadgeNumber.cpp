/*
 * Stacks a number label on a background picture and keeps its text and visibility in step with the
 * number. Both the first number and later changes go through showNumber, which needs the label to
 * exist already.
 */
#include "ui/SHBadgeNumber.h"

#include <cstdio>

#include "engine/core/RefPtr.h"

SHBadgeNumber* SHBadgeNumber::create(const std::string& backgroundImage, int number,
                                     const std::string& fontName, float fontSize,
                                     const engine::Color3B& color, int maxNumber) {
    return engine::createAutoreleased<SHBadgeNumber>([&](SHBadgeNumber& b) {
        return b.initBadge(backgroundImage, number, fontName, fontSize, color, maxNumber);
    });
}

bool SHBadgeNumber::initBadge(const std::string& backgroundImage, int number, const std::string& fontName,
                              float fontSize, const engine::Color3B& color, int maxNumber) {
    if (!init()) return false;
    // A font size of 0 selects 12.
    if (fontSize == 0) fontSize = 12;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background_ = engine::Sprite::create(backgroundImage);
    // Without a picture the badge still works, as a bare label.
    if (background_) {
        setContentSize(background_->getContentSize());
        background_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(background_);
    }
    label_ = engine::Label::create("", fontName, fontSize);
    if (!label_) return false;
    label_->setColor(color);
    label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(label_);
    maxNumber_ = maxNumber;
    // Called directly because number_ starts at 0: setNumber(0) would return early and leave the
    // badge visible without text.
    showNumber(number);
    return true;
}

void SHBadgeNumber::setNumber(int number) {
    if (number == number_) return;
    showNumber(number);
}

void SHBadgeNumber::showNumber(int number) {
    number_ = number;
    char text[32];
    if (number > maxNumber_) {
        // With a maximum of 99, 99 shows as "99" and 100 as "99+".
        std::snprintf(text, sizeof text, "%u+", static_cast<unsigned>(maxNumber_));
    } else {
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(number));
    }
    label_->setString(text);
    setVisible(number > 0);
}
