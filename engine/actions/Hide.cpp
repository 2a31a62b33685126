/*
 * Sets the target's visibility to false at update, whatever the progress value; without a target
 * nothing happens.
 */
#include "engine/actions/Hide.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return createAutoreleased<Hide>([](Hide&) { return true; });
}

void Hide::update(float t) {
    (void)t;
    if (target_) target_->setVisible(false);
}

}  // namespace engine
