// Starts and ends slowly: each half eased with the rate.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    float rate_ = 2;
};

}  // namespace engine
