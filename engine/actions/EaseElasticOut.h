// Overshoots and springs back into place at the end; `period` sets how fast it wobbles.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);

protected:
    float ease(float t) const override;

private:
    float period_ = 0.3f;
};

}  // namespace engine
