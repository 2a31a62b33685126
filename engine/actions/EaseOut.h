// Ends slowly: progress t^(1/rate).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    float rate_ = 2;
};

}  // namespace engine
