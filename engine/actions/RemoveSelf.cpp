/*
 * Takes the target out of its parent in update, ignoring progress and passing on the cleanup flag
 * stored at creation.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>([&](RemoveSelf& a) {
        a.cleanup_ = cleanup;
        return true;
    });
}

void RemoveSelf::update(float t) {
    (void)t;
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
