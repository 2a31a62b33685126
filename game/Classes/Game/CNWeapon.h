// What the thrown weapons share: the rebound counters, the flags the contact listener raises,
// the trail and the way a weapon leaves the level. CNBoomerang (and CNStab) and CNBomb build on it.
#pragma once

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

namespace engine {
class MotionStreak;
}

class CNWeapon : public PhysicsSprite {
public:
    // Non-sensor contacts that ended, plus hits on guns.
    unsigned getRebounds() const { return rebounds; }
    // `off` names what it rebounded off, for the event.
    void addRebound(const char* off);
    int getEventId() const { return eventId; }
    unsigned getMaxRebounds() const { return maxRebounds; }
    bool isStopNow() const { return stopNow; }
    void setStopNow(bool value) { stopNow = value; }
    bool isSpark() const { return spark; }
    void setSpark(bool value) { spark = value; }
    int getFlags() const { return flags; }
    engine::MotionStreak* getStreak() const { return streak; }

    // Leaves its container for good (with its body).
    void removeSelf();

protected:
    // The body is flying already; the trail is added to the level.
    void initWeapon(CNLevelHost* level, b2Body* body, unsigned limit, int weaponFlags, float streakFade);
    // Sprite and trail follow the body; `faceVelocity` turns the body to its direction of flight.
    void followBody(bool faceVelocity);
    // The rebound sound when the counter grew; the spark when asked for.
    void playReboundSound(const char* soundFormat, bool randomNumber);
    void showSpark();
    // Destroys the body, optionally blasts, then leaves (after the explosion animation).
    void end(bool explode);

    int eventId = 0;
    unsigned soundedRebounds = 0;
    unsigned rebounds = 0;
    unsigned maxRebounds = 0;
    bool stopNow = false;
    bool spark = false;
    int flags = 0;
    engine::MotionStreak* streak = nullptr;  // child of the level layer, fades by itself
};
