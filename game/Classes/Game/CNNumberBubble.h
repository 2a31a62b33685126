// The floating "+N" of a score change, an image-text label of digit pictures.
#pragma once

#include <string>

#include "ui/ZRImageLabelSprite.h"

class CNNumberBubble : public ZRImageLabelSprite {
public:
    static constexpr int TAG = 6;

    static CNNumberBubble* create(int value);
    // The picture of one character: "digit/4/digit4_<d>.png", or "digit/4/digit4_add.png" for '+';
    // empty for any other character.
    static std::string pictureFor(char c);

    int getValue() const { return value; }

private:
    int value = 0;
};
