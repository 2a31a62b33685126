/*
 * Stores a position at creation and writes it to the target in update, ignoring the progress
 * value.
 */
#include "engine/actions/Place.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>([&](Place& a) {
        a.position_ = position;
        return true;
    });
}

void Place::update(float t) {
    (void)t;
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
