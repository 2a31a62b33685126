// Module-level helpers of the gameplay code: the assertion report, sprites by name (sprite frame
// first, picture file second), the animation tables, the conversions between screen points and
// physics metres, the weapon-kind animation names and the inch-to-point conversion.
#pragma once

#include <box2d/box2d.h>

#include <string>

#include "engine/core/Vec2.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

// Source names the assertion reports carry, one per gameplay module.
constexpr const char* CN_SOURCE_COMMON = "jni/../../Classes/Game/CNCommon";
constexpr const char* CN_SOURCE_ELEMENT = "jni/../../Classes/Game/CNElement";
constexpr const char* CN_SOURCE_FINISH_LAYER = "jni/../../Classes/Game/CNFinishLayer";
constexpr const char* CN_SOURCE_LEVEL_LAYER = "jni/../../Classes/Game/CNLevelLayer";
constexpr const char* CN_SOURCE_DATA_SHARE = "jni/../../Classes/DataObjects/BKDataShare";

// Playfield offsets in points; 0 unless the start-up sets them for tablets.
extern float CN_STD_SCREEN_POSX;
extern float CN_STD_SCREEN_POSY;

// A failed precondition: "<source> function:<function> line:<line>" in a message box titled
// "Assert error". The caller goes on afterwards.
void CNReportAssert(const char* source, const char* function, int line);
std::string CNAssertText(const char* source, const char* function, int line);

// The sound every button of the game's screens, dialogs and level layers makes when pressed.
void CNPlayButtonSound();

// One row of an animation table; a row with a null prefix ends the table.
struct CNAnimation {
    const char* name;
    int frameCount;
    float delayPerUnit;
};

// The frame of that name from the sprite-frame cache, or else the whole picture of that file,
// stored in the cache under the name; null when neither exists.
engine::SpriteFrame* CNAddSpriteFrameToCache(const std::string& name);
engine::Sprite* CNCreateSpriteWithName(const char* name);
bool CNSpriteInitWithName(engine::Sprite* sprite, const char* name);
// Frame i of a row is "<prefix><i as four digits>.png"; each animation is cached under its prefix.
void CNLoadAnimation(const CNAnimation* table);
std::string CNAnimationFrameName(const char* prefix, int index);

b2Vec2 CNConvertToPhysics(const engine::Vec2& point);
engine::Vec2 CNConvertToScene(const b2Vec2& vector);
// A physical length in design points for the screen's dots per inch and scale.
float CNConvertDistanceFromInchToPoint(float inches);

// Idle and throw animation names of the character by weapon kind; empty (after an assertion) for
// an unknown kind. The stab uses the triple dart's.
std::string CNGetStayNameByWeaponKind(int kind);
std::string CNGetEmitNameByWeaponKind(int kind);

namespace engine {
class Action;
}
// The cached animation of that name repeating forever, or null when it is not loaded (so an
// element without its content still stands).
engine::Action* CNAnimateForever(const std::string& name);

namespace engine {
class Node;
}
// A one-shot particle effect from its file, removed when it has finished; nothing when the file
// is missing (so content that is not there yet never stops play).
void CNAddParticle(engine::Node* parent, const std::string& file, const engine::Vec2& position, int z = 0,
                   float rotation = 0);
void CNPlayEffect(const std::string& name);
