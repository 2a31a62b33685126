#include "CNRole.h"

#include "CNCommon.h"
#include "CNPlaceholder.h"
#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

std::string CNRole::animationName(int c, const std::string& name) {
    return "ninja/ninja" + std::to_string(c) + "/" + name + "/" + name;
}

CNRole* CNRole::create(int c, int weaponKind) {
    return engine::createAutoreleased<CNRole>([&](CNRole& role) {
        role.character = c;
        role.flags = 1 << c;
        const std::string stay = animationName(c, CNGetStayNameByWeaponKind(weaponKind));
        CNPlaceholder::initSprite(&role, CNAnimationFrameName(stay.c_str(), 0), engine::Size(32, 48));
        role.playStay(weaponKind);
        return true;
    });
}

void CNRole::playStay(int weaponKind) {
    stopAllActions();
    const std::string stay = animationName(character, CNGetStayNameByWeaponKind(weaponKind));
    if (engine::Action* loop = CNAnimateForever(stay)) runAction(loop);
}

void CNRole::setFacing(int value) {
    facing = value;
    setScaleX(facing == FACING_LEFT ? -1.0f : 1.0f);
}

void CNRole::setAimMarks(engine::Sprite* line, engine::Sprite* mark) {
    eyeLine = line;
    targetMark = mark;
}
