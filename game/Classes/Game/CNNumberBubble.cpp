/*
 * Maps characters to pictures and then sets the score text on the label, so 250 is drawn as the
 * four pictures for +, 2, 5 and 0.
 */
#include "CNNumberBubble.h"

#include "engine/core/RefPtr.h"

std::string CNNumberBubble::pictureFor(char c) {
    if (c == '+') return "digit/4/digit4_add.png";
    if (c >= '0' && c <= '9') return std::string("digit/4/digit4_") + c + ".png";
    return {};
}

CNNumberBubble* CNNumberBubble::create(int value) {
    return engine::createAutoreleased<CNNumberBubble>([&](CNNumberBubble& bubble) {
        if (!bubble.init()) return false;
        bubble.value = value;
        for (char c : std::string("+0123456789"))
            bubble.mapTextWithImageName(std::string(1, c), pictureFor(c));
        bubble.setTextWithSpace("+" + std::to_string(value), 0, 0, 1);
        // Lets a fade run on the bubble reach its digit pictures too.
        bubble.setCascadeOpacityEnabled(true);
        return true;
    });
}
