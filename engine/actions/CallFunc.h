// Calls a function once (inside a sequence: at its moment).
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create([target, method]() { (target->*method)(); });
    }
    void update(float t) override;

private:
    std::function<void()> function_;
};

}  // namespace engine
