/*
 * Walks the level's direct children and asks the host for its containers afresh on each call, so
 * no count is kept that could go stale. The survey covers passing states and the remaining count
 * covers what is left to do; isQuiet joins the survey with the weapons in flight.
 */
#include "CNLevelField.h"

#include "CNBarrier.h"
#include "CNCompanion.h"
#include "CNEnemy.h"
#include "CNExplosive.h"
#include "engine/scene/Node.h"

int CNLevelField::countInFlight() const {
    int count = 0;
    for (int tag : {CNLevelHost::DARTS, CNLevelHost::BOMBS, CNLevelHost::STABS}) {
        // Before the level is built the containers are null and add nothing, so the count is 0.
        if (engine::Node* container = host.getContainer(tag))
            count += static_cast<int>(container->getChildrenCount());
    }
    return count;
}

int CNLevelField::countCaged() const {
    int caged = 0;
    if (engine::Node* cages = host.getContainer(CNLevelHost::COMPANIONS)) {
        for (engine::Node* child : cages->getChildren()) {
            auto* companion = dynamic_cast<CNCompanion*>(child);
            if (companion && companion->getHitPoints() > 0) ++caged;
        }
    }
    return caged;
}

CNLevelField::Survey CNLevelField::survey() const {
    Survey field;
    for (engine::Node* child : level.getChildren()) {
        switch (child->getTag()) {
            case CNBarrier::TAG:
                // Starts out true and one moving barrier settles it, so a level without barriers
                // counts as at rest and later barriers are skipped.
                if (field.barriersStopped) {
                    auto* barrier = dynamic_cast<CNBarrier*>(child);
                    b2Body* body = barrier ? barrier->getPhysicsBody() : nullptr;
                    // Slow drift up to 0.2 metres per second still passes as rest; a barrier
                    // without a body does too.
                    if (body && body->GetLinearVelocity().Length() > 0.2f) field.barriersStopped = false;
                }
                break;
            case CNExplosive::TAG:
                if (!field.exploding) {
                    auto* explosive = dynamic_cast<CNExplosive*>(child);
                    field.exploding = explosive && explosive->isIgnited();
                }
                break;
            case CNLevelHost::kBubbleTag:
                field.numberBubble = true;
                break;
            case CNLevelHost::kSmokeTag:
                field.ninjaSmoke = true;
                break;
            default:
                break;
        }
    }
    return field;
}

bool CNLevelField::isQuiet() const {
    const Survey field = survey();
    // A rising bubble or hanging smoke does not make the field unquiet; callers that care read the
    // survey.
    return countInFlight() == 0 && !field.exploding && field.barriersStopped;
}

CNLevelField::Remaining CNLevelField::countRemaining() const {
    Remaining left;
    left.companions = countCaged();
    for (engine::Node* child : level.getChildren()) {
        if (auto* enemy = dynamic_cast<CNEnemy*>(child))
            left.enemies += !enemy->isDead() && enemy->getHitPoints() > 0 ? 1 : 0;
        if (child->getTag() == CNBarrier::TAG) ++left.barriers;
        // An explosive that has lost its body no longer counts, even while its node is still a
        // child.
        if (auto* explosive = dynamic_cast<CNExplosive*>(child))
            left.explosives += explosive->getPhysicsBody() ? 1 : 0;
    }
    return left;
}
