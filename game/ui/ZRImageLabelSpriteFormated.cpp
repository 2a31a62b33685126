/*
 * Shows a number at once or by counting up to it. formatedText_ holds the raw value last
 * requested, while the base class keeps the text actually laid out, which may be shortened. Both
 * setText forms compare against the raw value, and displayString turns text into pictures without
 * touching it.
 */
#include "ui/ZRImageLabelSpriteFormated.h"

#include <cstdlib>

#include "supports/SHFormatter.h"
#include "ui/ZRImageLabelSpriteFromTo.h"

ZRImageLabelSpriteFormated* ZRImageLabelSpriteFormated::create(ZRImageLabelSpriteFileType fileType,
                                                               ZRImageLabelSpriteTextAlignment alignment,
                                                               unsigned maxLength, unsigned remainder) {
    return engine::createAutoreleased<ZRImageLabelSpriteFormated>([&](ZRImageLabelSpriteFormated& l) {
        if (!l.init()) return false;
        l.setFileType(fileType);
        l.setAlignment(alignment);
        l.maxLength_ = maxLength;
        l.remainder_ = remainder;
        return true;
    });
}

void ZRImageLabelSpriteFormated::setText(const std::string& text) {
    if (text == formatedText_) return;
    formatedText_ = text;
    displayString(text);
}

void ZRImageLabelSpriteFormated::setText(const std::string& text, float duration) {
    if (text == formatedText_) return;
    if (duration == 0) {
        setText(text);
        return;
    }
    // An empty label counts from 0. atoll reads only leading digits, so text without any also
    // gives 0.
    long long from = std::atoll(formatedText_.empty() ? "0" : formatedText_.c_str());
    long long to = std::atoll(text.c_str());
    // Ends a count still running under this tag, so two counts do not compete for the label.
    stopActionByTag(tagAction);
    engine::Action* count = ZRImageLabelSpriteFromTo::create(duration, from, to);
    count->setTag(tagAction);
    runAction(count);
    // Set after the start value was read from it. From here getText reports the target even while
    // the count is running.
    formatedText_ = text;
}

void ZRImageLabelSpriteFormated::displayString(const std::string& text) {
    if (text == displayedText()) return;
    if (maxLength_ == 0) {
        // The qualified call matters: a plain setText would come back to this class's override
        // instead of doing the layout.
        ZRImageLabelSprite::setText(text);
    } else {
        ZRImageLabelSprite::setText(
            SHSupports::SHFormatter::formatDigitalsWithMaxLength(text, maxLength_, remainder_));
    }
}
