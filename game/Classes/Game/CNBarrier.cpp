/*
 * Builds a barrier from its table row and breaks it once it has been marked hit. create copies the
 * row's flags, places the picture and gives it a body; update then moves the picture after the
 * body each frame. A hit is merely a flag, so code inside a physics query can set it and leave the
 * destruction to the next update.
 */
#include "CNBarrier.h"

#include "CNBarrierTable.h"
#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNGameEvents.h"
#include "CNPhysicsConstants.h"
#include "engine/core/RefPtr.h"

CNBarrier* CNBarrier::create(b2World& world, const engine::Vec2& position, int angle, int material,
                             int variant) {
    // Pieces outside the table give null. An unused row inside it is not null, so it still makes a
    // barrier, with a picture size of 0.
    const CNBarrierTable::Row* row = CNBarrierTable::row(material, variant);
    if (!row) return nullptr;
    return engine::createAutoreleased<CNBarrier>([&](CNBarrier& barrier) {
        const b2Vec2 size = CNBarrierTable::pictureSize(material, variant);
        barrier.initWithImage(CNBarrierTable::imageName(material, variant), engine::Size(size.x, size.y));
        barrier.setKind(CNKind::BARRIER);
        barrier.setTag(TAG);
        barrier.material = material;
        barrier.variant = variant;
        barrier.breakable = row->breakable;
        barrier.crate = row->crate;
        barrier.setPosition(position);
        barrier.setRotation(static_cast<float>(angle));
        barrier.setPhysicsBody(CNBodyFactory::createBarrier(world, CNConvertToPhysics(position),
                                                            static_cast<float>(angle) * CN_DEG_TO_BODY_RAD,
                                                            material, variant));
        barrier.scheduleUpdate();
        return true;
    });
}

void CNBarrier::update(float dt) {
    (void)dt;
    if (!getPhysicsBody()) return;
    syncWithBody();
    if (!breakable || !hit) return;
    // The picture has already been synced, so its position still says where to put the particles
    // once the body is gone.
    destroyPhysicsBody();
    unscheduleUpdate();
    CNGameEvents::listener()->onBarrierBreak(material, variant, CNGameEvents::causeOf(this, true));
    // Fetched while the barrier is still attached, since removeSelf takes it off its parent.
    engine::Node* level = getParent();
    switch (material) {
        case CNBarrierTable::GLASS:
            CNAddParticle(level, "pe_glass.plist", getPosition());
            CNPlayEffect("jisuiboli.mp3");
            break;
        case CNBarrierTable::WOOD:
            CNAddParticle(level, "pe_wood.plist", getPosition());
            CNPlayEffect("muxiangposui.wav");
            break;
        default:
            // Only glass and wood pieces are breakable.
            CNReportAssert(CN_SOURCE_ELEMENT, "update", 512);
            break;
    }
    removeSelf();
}

void CNBarrier::removeSelf() {
    // Kept alive to the end of the frame: this runs inside the barrier's own update.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}
