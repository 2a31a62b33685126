// A caged companion: the objective of every level. It stays caged while its hit points last;
// freeing all of them wins the level.
#pragma once

#include <vector>

#include "PhysicsSprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"

namespace engine {
class Action;
}

class CNCompanion : public PhysicsSprite {
public:
    // The picture stands 6 points above the cage's body.
    static constexpr float kLift = 6;

    // strength = hits needed - 1.
    static CNCompanion* create(b2World& world, const engine::Vec2& position, int strength);

    // The idle loop: the cage closes, waits a moment, closes again.
    void playAnimation();
    // The smoke of the freed companion, which the level waits for.
    void playSmoke();
    // Once freed: the cage opens, smokes, fades and leaves; the rescue scores 2000.
    void update(float dt) override;

    int getHitPoints() const { return hitPoints; }
    void setHitPoints(int value) { hitPoints = value; }
    int getStrength() const { return strength; }

private:
    int hitPoints = 1;
    int strength = 0;
    // One round of the idle loop: the cage animation, a pause, the call starting the next round.
    struct IdleRound {
        engine::RefPtr<engine::DelayTime> pause;
        engine::RefPtr<engine::CallFunc> next;
        std::vector<engine::FiniteTimeAction*> steps;
        engine::RefPtr<engine::Sequence> sequence;
    };
    // Both rounds, built once with the cage so that the loop allocates nothing while it runs.
    void buildIdleRounds();
    // A round with the given pause that is not running now.
    engine::Sequence* idleRound(float wait);

    engine::RefPtr<engine::Action> cageAnimation;
    IdleRound idleRounds[2];
};
