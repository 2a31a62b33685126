/*
 * Builds the shield bearer as level type 1: the variant picks the looping animation, and the
 * patrol is set to standing with zero speed.
 */
#include "CNEnemy2.h"

#include "engine/core/RefPtr.h"

CNEnemy2* CNEnemy2::create(b2World& world, const engine::Vec2& position, int variant, bool mirrored) {
    return engine::createAutoreleased<CNEnemy2>([&](CNEnemy2& enemy) {
        enemy.name = "enemy2";
        // Variants 1, 2 and above show the defend pose; 0 shows the ready pose.
        if (variant >= 1) {
            enemy.showAnimation("enemy2/defend/enemy2_defend0000.png", "enemy2/defend/enemy2_defend",
                                engine::Vec2(0.5f, 0.56f), engine::Size(16, 36));
        } else {
            enemy.showAnimation("enemy2/ready/enemy2_ready0000.png", "enemy2/ready/enemy2_ready",
                                engine::Vec2(0.5f, 0.56f), engine::Size(16, 36));
        }
        if (!enemy.initEnemy(world, position, 1, variant, mirrored)) return false;
        enemy.setPatrol(STANDING, 0, false);
        return true;
    });
}
