/*
 * Keeps the empty default update, so only the inherited timing has an effect.
 */
#include "engine/actions/DelayTime.h"

#include "engine/core/RefPtr.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>([&](DelayTime& a) { return a.initWithDuration(duration); });
}

}  // namespace engine
