/*
 * Builds the gas enemy: its picture, a looping gas sprite when there is one, the shared set-up and
 * a patrol picked by the variant. Enemy type and size are parameters, so a subclass can run the
 * same steps with its own values.
 */
#include "CNEnemy3.h"

#include "CNCommon.h"
#include "CNPlaceholder.h"
#include "engine/core/RefPtr.h"

CNEnemy3* CNEnemy3::create(b2World& world, const engine::Vec2& position, int variant, bool mirrored,
                           bool fast) {
    return engine::createAutoreleased<CNEnemy3>([&](CNEnemy3& enemy) {
        return enemy.initGasEnemy(world, position, 2, variant, mirrored, fast, engine::Size(24, 24));
    });
}

bool CNEnemy3::initGasEnemy(b2World& world, const engine::Vec2& position, int enemyType, int variant,
                            bool mirrored, bool fast, const engine::Size& standInSize) {
    name = "enemy3";
    showAnimation("enemy3/ready/enemy3_ready0000.png", "enemy3/ready/enemy3_ready", engine::Vec2(0.5f, 0.72f),
                  standInSize);
    // The gas is decoration: without its picture the enemy is still built.
    if (CNPlaceholder::hasPicture("enemy3/gas/enemy3_gas0000.png")) {
        if (engine::Sprite* gas =
                CNPlaceholder::createSprite("enemy3/gas/enemy3_gas0000.png", engine::Size(8, 8))) {
            gas->setPosition(engine::Vec2(25, 25));
            if (engine::Action* loop = CNAnimateForever("enemy3/gas/enemy3_gas")) gas->runAction(loop);
            // A negative order draws the gas behind the enemy.
            addChild(gas, -1);
        }
    }
    if (!initEnemy(world, position, enemyType, variant, mirrored)) return false;
    const float speed = fast ? 0.024f : 0.016f;
    if (variant == 1) {
        // Horizontal patrols start to the left when not mirrored.
        setPatrol(HORIZONTAL, speed, direction == NOT_MIRRORED);
    } else if (variant == 2) {
        // The facing test is the reverse of the horizontal one: here a mirrored enemy gets the
        // negative sign.
        setPatrol(VERTICAL, speed, direction == MIRRORED);
    } else {
        setPatrol(STANDING, 0, false);
    }
    return true;
}
