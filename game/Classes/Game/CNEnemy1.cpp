/*
 * Builds the running enemy: picture first, then the shared set-up as level type 0, then a
 * horizontal patrol.
 */
#include "CNEnemy1.h"

#include "engine/core/RefPtr.h"

CNEnemy1* CNEnemy1::create(b2World& world, const engine::Vec2& position, int variant, bool mirrored,
                           bool fast) {
    return engine::createAutoreleased<CNEnemy1>([&](CNEnemy1& enemy) {
        enemy.name = "enemy1";
        enemy.showAnimation("enemy1/run/enemy1_run0000.png", "enemy1/run/enemy1_run",
                            engine::Vec2(0.5f, 0.56f), engine::Size(16, 36));
        // Has to come before setPatrol, whose sign is taken from the facing read back here.
        if (!enemy.initEnemy(world, position, 0, variant, mirrored)) return false;
        // Facing left (mirrored) runs left.
        enemy.setPatrol(HORIZONTAL, fast ? 0.018f : 0.012f, enemy.direction == MIRRORED);
        return true;
    });
}
