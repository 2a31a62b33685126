/*
 * Runs the stored function on each update, whatever the progress.
 */
#include "engine/actions/CallFunc.h"

#include "engine/core/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>([&](CallFunc& a) {
        a.function_ = std::move(function);
        return true;
    });
}

void CallFunc::update(float t) {
    (void)t;
    // Calling an empty std::function would throw std::bad_function_call.
    if (function_) function_();
}

}  // namespace engine
