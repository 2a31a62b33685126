// An image label for numbers: optionally shortened through the formatter (max length, decimals
// for the K and M forms) and able to count from the shown value to a new one.
#pragma once

#include "ui/ZRImageLabelSprite.h"

class ZRImageLabelSpriteFormated : public ZRImageLabelSprite {
public:
    static constexpr int tagAction = 1;

    static ZRImageLabelSpriteFormated* create(ZRImageLabelSpriteFileType fileType,
                                              ZRImageLabelSpriteTextAlignment alignment, unsigned maxLength,
                                              unsigned remainder);

    // The last value given to setText, unformatted.
    std::string getText() const override { return formatedText_; }
    void setText(const std::string& text) override;
    // Counts to the value over the duration (0: at once).
    virtual void setText(const std::string& text, float duration);
    virtual unsigned getMaxLength() const { return maxLength_; }
    virtual void setMaxLength(unsigned maxLength) { maxLength_ = maxLength; }
    virtual unsigned getRemainder() const { return remainder_; }
    virtual void setRemainder(unsigned remainder) { remainder_ = remainder; }

    // Lays the text out, formatted when a maximum length is set.
    void displayString(const std::string& text);

private:
    std::string formatedText_;
    unsigned maxLength_ = 0;
    unsigned remainder_ = 0;
};
