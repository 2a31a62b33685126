/*
 * Hands the action's current target to the stored function on each update.
 */
#include "engine/actions/CallFuncN.h"

#include "engine/core/RefPtr.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAutoreleased<CallFuncN>([&](CallFuncN& a) {
        a.function_ = std::move(function);
        return true;
    });
}

void CallFuncN::update(float t) {
    (void)t;
    // target_ is null before the start and after stop.
    if (function_) function_(target_);
}

}  // namespace engine
