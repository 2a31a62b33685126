// Fades the node from fully transparent to fully opaque.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
};

}  // namespace engine
