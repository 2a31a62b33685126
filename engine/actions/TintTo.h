// Changes the node's colour from its current one to the given one.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Color3B.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B from_;
    Color3B to_;
};

}  // namespace engine
