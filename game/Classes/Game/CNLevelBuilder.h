// Builds a level: the physics world and its wall, the child containers and the weapon bar, then
// every entry of the level file as an element of the level, and the role last. The factories are
// also how checks put single elements into a level.
#pragma once

#include <string>

#include "LevelLayer.h"
#include "engine/core/Vec2.h"

namespace engine {
class Node;
}
class CNBarrier;
class CNCompanion;
class CNCover;
class CNEnemy;
class CNExplosive;
class CNGun;
class CNLevelCode;
class CNRole;
class CNRotaryBoard;
class CNShield;
class CNTerrain;
class CNWall;

class CNLevelBuilder {
public:
    // A level of stage `sceneIndex` read from `file`, built and fitted to the window; null when
    // the layer cannot start. With `practiceEnd` it is a practice run that keeps nothing and hands
    // its end to that handler.
    static LevelLayer* build(int sceneIndex, int levelIndex, const std::string& file,
                             LevelLayer::PracticeEnd practiceEnd);

    explicit CNLevelBuilder(LevelLayer& level) : level(level) {}

    // Reads the level's file into the level.
    void loadLevel();
    void initPhysics();
    CNWall* createWall();
    CNTerrain* createTerrain(const engine::Vec2& position, int angle, int shape, int variant);
    CNRole* createRole(const engine::Vec2& position);
    CNBarrier* createBarrier(const engine::Vec2& position, int angle, int material, int variant);
    CNRotaryBoard* createRotaryBoard(const engine::Vec2& position, int size, int direction);
    CNCompanion* createCompanion(const engine::Vec2& position, int strength);
    CNEnemy* createEnemy(const engine::Vec2& position, int type, int variant, bool mirrored, bool fast);
    CNShield* createShield(const engine::Vec2& position, int direction);
    CNCover* createCover(const engine::Vec2& position);
    CNExplosive* createExplosive(const engine::Vec2& position);
    engine::Node* createBackFlag(const engine::Vec2& position);
    CNGun* createGun(const engine::Vec2& position, int angle, int variant);

private:
    void loadElement(const CNLevelCode& code, const engine::Vec2& position, int angle);
    void addWeaponIcon(int kind);

    LevelLayer& level;
};
