// Fades the node from fully opaque to fully transparent.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
};

}  // namespace engine
