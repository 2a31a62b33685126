#include "CNExplosive.h"

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "engine/core/RefPtr.h"

CNExplosive* CNExplosive::create(b2World& world, const engine::Vec2& position) {
    return engine::createAutoreleased<CNExplosive>([&](CNExplosive& explosive) {
        const float side = 2 * CNBodyFactory::kCageHalfExtent * 32;
        explosive.initWithImage("weapon/tnt.png", engine::Size(side, side));
        explosive.setKind(CNKind::EXPLOSIVE);
        explosive.setTag(TAG);
        explosive.setPosition(position);
        explosive.setPhysicsBody(CNBodyFactory::createExplosive(world, CNConvertToPhysics(position)));
        return true;
    });
}
