// An enemy: it stands or patrols and dies from a hit, a blast or a falling block. The four kinds
// (CNEnemy1..CNEnemy4, level types 0..3) differ in look, body box and patrol; the shield bearer
// (kind 2) may carry a shield and a cover.
#pragma once

#include <string>

#include "PhysicsSprite.h"
#include "engine/core/Vec2.h"

class CNCover;
class CNShield;

class CNEnemy : public PhysicsSprite {
public:
    enum MoveMode { STANDING = 0, HORIZONTAL = 1, VERTICAL = 2 };
    static constexpr int MIRRORED = 2;
    static constexpr int NOT_MIRRORED = 3;

    // Patrols, turns at back flags and dies once its hit points are gone.
    void update(float dt) override;
    // Destroys the body and leaves the level; shield and cover forget their bearer.
    void removeSelf();
    // Darts and stabs can harm it again; a shield bearer's shield can be knocked off again.
    void removeProtection();
    // removeProtection a moment after a contact that broke the cover or knocked the shield.
    void scheduleRemoveProtection();

    int getDirection() const { return direction; }
    int getArmour() const { return armour; }
    int getHitPoints() const { return hitPoints; }
    void setHitPoints(int value) { hitPoints = value; }
    int getEnemyKind() const { return enemyKind; }
    const std::string& getName() const { return name; }
    bool isDead() const { return dead; }
    bool isProtected() const { return isProtectedFlag; }
    void setProtected(bool value) { isProtectedFlag = value; }
    float getSpeedX() const { return speedX; }
    float getSpeedY() const { return speedY; }
    int getMoveMode() const { return moveMode; }
    CNShield* getShield() const { return shield; }
    void setShield(CNShield* value) { shield = value; }
    CNCover* getCover() const { return cover; }
    void setCover(CNCover* value) { cover = value; }

protected:
    void die();
    void turnAtBackFlags();
    // Shared set-up of every kind: facing, armour and hit points, body, per-frame update.
    bool initEnemy(b2World& world, const engine::Vec2& position, int enemyType, int variant, bool mirrored);
    // Patrol speed in metres per frame, signed by facing and mode.
    void setPatrol(MoveMode mode, float speed, bool negative);
    // The picture: the first frame of an animation (or a file) and the animation run forever.
    void showAnimation(const std::string& firstImage, const std::string& animation,
                       const engine::Vec2& anchor, const engine::Size& standInSize);

    int direction = NOT_MIRRORED;
    int armour = 1;
    int hitPoints = 1;
    int enemyKind = 1;
    std::string name;
    bool dead = false;
    bool isProtectedFlag = false;
    float speedX = 0;
    float speedY = 0;
    int moveMode = STANDING;
    CNShield* shield = nullptr;  // a sibling in the level layer, not owned
    CNCover* cover = nullptr;    // likewise
};
