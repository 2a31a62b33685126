/*
 * Runs the player character's animations and its aim marks. create shows the first idle frame and
 * starts the idle loop; playThrow replaces that loop with a throw whose last step calls
 * finishCast, which returns to an idle pose. Separately, update asks the level each frame whether
 * and where the player aims. The casting flag is cleared by finishCast but not set by playThrow,
 * so whoever starts a throw has to set it through setCasting.
 */
#include "CNRole.h"

#include "CNAimGuide.h"
#include "CNCommon.h"
#include "CNPlaceholder.h"
#include <cmath>

#include "CNLevelHost.h"
#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/io/AnimationCache.h"
#include "engine/core/RefPtr.h"

std::string CNRole::animationName(int c, const std::string& name) {
    return "ninja/ninja" + std::to_string(c) + "/" + name + "/" + name;
}

CNRole* CNRole::create(CNLevelHost* level, int c, int weaponKind) {
    return engine::createAutoreleased<CNRole>([&](CNRole& role) {
        role.level = level;
        role.character = c;
        // One bit for each character: 0 gives 1, 1 gives 2 and 2 gives 4.
        role.flags = 1 << c;
        // The character must be assigned before this call, because stayAnimation builds the name
        // from it.
        const std::string stay = role.stayAnimation(weaponKind);
        CNPlaceholder::initSprite(&role, CNAnimationFrameName(stay.c_str(), 0), engine::Size(32, 48));
        role.runStay(stay);
        role.scheduleUpdate();
        return true;
    });
}

std::string CNRole::stayAnimation(int weaponKind) const {
    // An unknown kind is reported by the name lookup, then stands as the single dart does.
    std::string name = CNGetStayNameByWeaponKind(weaponKind);
    if (name.empty()) name = CNGetStayNameByWeaponKind(0);
    return animationName(character, name);
}

void CNRole::runStay(const std::string& stay) {
    // This also drops a throw in progress together with its closing callback, so calling playStay
    // in the middle of a throw means finishCast does not run for it.
    stopAllActions();
    if (engine::Action* loop = CNAnimateForever(stay)) runAction(loop);
}

void CNRole::playStay(int weaponKind) {
    runStay(stayAnimation(weaponKind));
}

void CNRole::setFacing(int value) {
    facing = value;
    // Mirrors by a negative x scale, so the width scale is always reset to 1 in size. Any value
    // other than FACING_LEFT draws unmirrored.
    setScaleX(facing == FACING_LEFT ? -1.0f : 1.0f);
}

void CNRole::setAimMarks(engine::Sprite* line, engine::Sprite* mark) {
    eyeLine = line;
    targetMark = mark;
}

float CNRole::playThrow(int weaponKind) {
    stopAllActions();
    const std::string emit = animationName(character, CNGetEmitNameByWeaponKind(weaponKind));
    engine::Animation* animation = engine::AnimationCache::getInstance()->animationByName(emit);
    engine::FiniteTimeAction* cast = animation ? engine::Animate::create(animation) : nullptr;
    // Without its pictures the throw still takes its time, so throws cannot overlap.
    if (!cast) cast = engine::DelayTime::create(kStandInThrowTime);
    runAction(engine::Sequence::create(cast, engine::CallFunc::create(this, &CNRole::finishCast), nullptr));
    // This is the time of one frame, not of the whole throw. A loaded animation with a delay of
    // zero or less also reports 0.1.
    return animation && animation->getDelayPerUnit() > 0 ? animation->getDelayPerUnit() : 0.1f;
}

void CNRole::finishCast() {
    casting = false;
    int kind = 0;
    // With no level or an empty bar the character idles as for kind 0.
    if (level && level->hasWeaponLeft()) kind = level->nextWeaponKind();
    playStay(kind);
}

void CNRole::update(float dt) {
    (void)dt;
    const bool aiming = level && level->isTouching();
    if (targetMark) targetMark->setVisible(aiming);
    // The eye line stays hidden as long as a guide is set, since both would show the same aim.
    if (eyeLine) eyeLine->setVisible(aiming && !aimGuide);
    // Called before the early return so that the guide also learns when aiming has stopped.
    if (aimGuide && level) aimGuide->follow(*level, *this, aiming);
    if (!aiming) return;
    const engine::Vec2 target = level->getAimTarget();
    const engine::Vec2 d = target - getPosition();
    if (targetMark) targetMark->setPosition(target);
    if (eyeLine) {
        eyeLine->setPosition(getPosition());
        // Radians become degrees and the sign is turned, because sprite rotation runs opposite to
        // atan2. A target 10 right and 10 up gives 45 degrees, hence a rotation of -45.
        eyeLine->setRotation(-std::atan2(d.y, d.x) * 57.29578f);
    }
}
