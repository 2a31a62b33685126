/*
 * Builds the fourth kind through the inherited gas set-up, with level type 3 and its own size.
 */
#include "CNEnemy4.h"

#include "engine/core/RefPtr.h"

CNEnemy4* CNEnemy4::create(b2World& world, const engine::Vec2& position, int variant, bool mirrored,
                           bool fast) {
    return engine::createAutoreleased<CNEnemy4>([&](CNEnemy4& enemy) {
        return enemy.initGasEnemy(world, position, 3, variant, mirrored, fast, engine::Size(18, 32));
    });
}
