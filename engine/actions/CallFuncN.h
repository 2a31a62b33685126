// Calls a function with the action's node once.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    template <class T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        return create([target, method](Node* node) { (target->*method)(node); });
    }
    void update(float t) override;

private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
