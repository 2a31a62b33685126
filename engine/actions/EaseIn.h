// Starts slowly: progress t^rate.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;

private:
    float rate_ = 2;
};

}  // namespace engine
