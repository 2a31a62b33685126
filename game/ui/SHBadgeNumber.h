// A small counter badge: a background picture with a number, hidden at 0 and below; values above
// the maximum show as the maximum with a plus sign.
#pragma once

#include <string>

#include "engine/core/Color3B.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class SHBadgeNumber : public engine::Node {
public:
    static SHBadgeNumber* create(const std::string& backgroundImage, int number, const std::string& fontName,
                                 float fontSize, const engine::Color3B& color, int maxNumber);

    void setNumber(int number);
    int getNumber() const { return number_; }
    engine::Label* getLabel() const { return label_; }

private:
    bool initBadge(const std::string& backgroundImage, int number, const std::string& fontName,
                   float fontSize, const engine::Color3B& color, int maxNumber);
    void showNumber(int number);

    int number_ = 0;
    int maxNumber_ = 0;
    engine::Sprite* background_ = nullptr;
    engine::Label* label_ = nullptr;
};
