/*
 * Shows a turning physics body as a board. create places the sprite and the body at the same
 * point, and from then on the body leads: update copies its angle to the sprite each frame.
 */
#include "CNRotaryBoard.h"

#include <cstdio>

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "engine/core/RefPtr.h"

CNRotaryBoard* CNRotaryBoard::create(b2World& world, const engine::Vec2& position, int size, int direction) {
    // Sizes 0 to 3 select the pictures rotary1 to rotary4; anything else creates nothing.
    if (size < 0 || size > 3) return nullptr;
    return engine::createAutoreleased<CNRotaryBoard>([&](CNRotaryBoard& board) {
        char image[64];
        std::snprintf(image, sizeof image, "barrier/rotary%d.png", size + 1);
        board.initWithImage(image, engine::Size(CNBodyFactory::rotaryBoardLength(size), 11));
        board.setKind(CNKind::ROTARY_BOARD);
        board.size = size;
        board.direction = direction;
        board.setPosition(position);
        // Contacts take no part with the board itself: its body carries no sprite.
        board.setPhysicsBody(
            CNBodyFactory::createRotaryBoard(world, CNConvertToPhysics(position), size, direction), false);
        board.scheduleUpdate();
        return true;
    });
}

void CNRotaryBoard::update(float dt) {
    (void)dt;
    // Only the angle is copied, because the board turns about a centre that stays where create put
    // it.
    if (b2Body* body = getPhysicsBody()) setRotation(body->GetAngle() * CN_RAD_TO_SPRITE_DEG);
}
