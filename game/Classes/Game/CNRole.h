// The player's character: stands where the level puts it, faces where the finger aims and
// throws the weapons of the bar one after another.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class CNAimGuide;
class CNLevelHost;

class CNRole : public engine::Sprite {
public:
    static constexpr int FACING_RIGHT = 3;
    static constexpr int FACING_LEFT = 2;
    // Length of a throw whose animation is not loaded (the single dart's: 11 frames of 0.1 s).
    static constexpr float kStandInThrowTime = 1.1f;

    // character 0..2 picks the animation set; `weaponKind` the idle pose of the first weapon;
    // `level` tells where the player aims and which weapon comes next (none: no aim marks).
    static CNRole* create(CNLevelHost* level, int character, int weaponKind);
    // "ninja/ninja<c>/<name>/<name>", the cache name of one of a character's animations.
    static std::string animationName(int character, const std::string& name);

    // Runs the idle animation of a weapon kind for ever, replacing what ran before.
    void playStay(int weaponKind);
    // Runs the throw of a weapon kind, then finishCast; returns its time per frame (0.1 s when
    // the animation is not loaded).
    float playThrow(int weaponKind);
    // The throw is over: idle with the weapon now first on the bar.
    void finishCast();
    // Shows the aim marks while a finger is down on the level.
    void update(float dt) override;
    void setFacing(int value);
    int getFacing() const { return facing; }
    bool isCasting() const { return casting; }
    void setCasting(bool value) { casting = value; }
    int getFlags() const { return flags; }
    int getCharacter() const { return character; }

    engine::Sprite* getEyeLine() const { return eyeLine; }
    engine::Sprite* getTargetMark() const { return targetMark; }
    void setAimMarks(engine::Sprite* line, engine::Sprite* mark);
    // The predicted path, when the player has the aim guide on; it takes the eye line's place.
    void setAimGuide(CNAimGuide* guide) { aimGuide = guide; }
    CNAimGuide* getAimGuide() const { return aimGuide; }

private:
    // The cache name of a kind's idle animation (an unknown kind reported, then kind 0's).
    std::string stayAnimation(int weaponKind) const;
    void runStay(const std::string& stay);

    CNLevelHost* level = nullptr;  // holds the role
    int character = 0;
    int facing = FACING_RIGHT;
    bool casting = false;
    int flags = 1;
    engine::Sprite* eyeLine = nullptr;     // in the level layer, not owned
    engine::Sprite* targetMark = nullptr;  // likewise
    CNAimGuide* aimGuide = nullptr;        // likewise; none when the guide is off
};
