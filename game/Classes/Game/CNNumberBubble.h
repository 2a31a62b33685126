// The floating "+N" of a score change, drawn with digit pictures side by side (a small stand-in
// for the image-text label of the UI toolkit).
#pragma once

#include <string>

#include "engine/scene/Node.h"

class CNNumberBubble : public engine::Node {
public:
    static constexpr int TAG = 6;

    static CNNumberBubble* create(int value);
    // The picture of one character: "digit/4/digit4_<d>.png", or "digit/4/digit4_add.png" for '+';
    // empty for any other character.
    static std::string pictureFor(char c);

    int getValue() const { return value; }
    const std::string& getText() const { return text; }

private:
    int value = 0;
    std::string text;
};
