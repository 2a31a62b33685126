/*
 * Sets the target's visibility to true at update, whatever the progress value; without a target
 * nothing happens.
 */
#include "engine/actions/Show.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return createAutoreleased<Show>([](Show&) { return true; });
}

void Show::update(float t) {
    (void)t;
    if (target_) target_->setVisible(true);
}

}  // namespace engine
