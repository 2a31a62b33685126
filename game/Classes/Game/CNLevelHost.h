// What the elements of a level, and the screens shown over it, may ask of the level that holds
// them. The level hands itself over when it makes them, so that none of them has to know the
// level layer or find it among its parents.
#pragma once

#include <box2d/box2d.h>

#include "engine/core/Vec2.h"

namespace engine {
class Node;
}
class CNBomb;

class CNLevelHost {
public:
    // Tags of the level's child containers and of the children its end rules look for.
    enum ContainerTag { DARTS = 0, BOMBS = 1, BACK_FLAGS = 2, COMPANIONS = 3, STABS = 8 };
    static constexpr int kBubbleTag = 6;
    static constexpr int kSmokeTag = 7;
    // The world's fixed time step.
    static constexpr float kStep = 1.0f / 60;

    // The level as a node: effects and trails are added to it, and the screens over it resume
    // it or keep it alive.
    virtual engine::Node* getHostNode() = 0;
    virtual b2World* getWorld() const = 0;
    // The child container of a ContainerTag, or null before the level is built.
    virtual engine::Node* getContainer(int tag) const = 0;
    // Pushes and hits everything within `radius` points of `point` (level points) and shakes the
    // level.
    virtual void blast(const engine::Vec2& point, float force, float radius) = 0;
    // Shakes the whole level for `duration` seconds by up to `strength` points.
    virtual void shake(float duration, float strength) = 0;
    // Adds `value` to the score and shows it rising from `point` after `delay` seconds.
    virtual void createNumberBubble(const engine::Vec2& point, int value, float delay) = 0;
    // A bomb (mode 0) or a gun's shell (mode 1) flying along `aim` from `position`.
    virtual CNBomb* createBomb(const engine::Vec2& position, const engine::Vec2& aim, int mode) = 0;

    // The aim and weapon state, for the thrower.
    virtual bool isTouching() const = 0;
    virtual engine::Vec2 getAimTarget() const = 0;
    virtual bool hasWeaponLeft() const = 0;
    // The kind of the next weapon to throw, as the level file gave it; only while one is left.
    virtual int nextWeaponKind() const = 0;

    // Which level this is and how it ended, for the screens over it.
    virtual int getSceneIndex() const = 0;
    virtual int getLevelIndex() const = 0;
    virtual bool isNewRecord() const = 0;

protected:
    ~CNLevelHost() = default;
};
