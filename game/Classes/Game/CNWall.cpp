/*
 * Makes an element without a picture, marks it as a wall and gives it the body built from the
 * standard screen position.
 */
#include "CNWall.h"

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "engine/core/RefPtr.h"

CNWall* CNWall::create(b2World& world) {
    return engine::createAutoreleased<CNWall>([&](CNWall& wall) {
        if (!wall.init()) return false;
        wall.setKind(CNKind::WALL);
        wall.setPhysicsBody(CNBodyFactory::createWall(world, CN_STD_SCREEN_POSX, CN_STD_SCREEN_POSY));
        return true;
    });
}
