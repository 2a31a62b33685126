/*
 * Turns names, table rows and numbers into the sprites, animations, sounds and unit conversions
 * that the rest of the gameplay code asks for. The engine's shared caches hold the state: a
 * picture found by file is stored as a sprite frame, CNLoadAnimation builds animations from such
 * frames, and CNAnimateForever later finds them by prefix. Tables must therefore be loaded before
 * their animations are asked for. The conversions share the two screen offsets below.
 */
#include "CNCommon.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/AnimationCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "supports/SHPlatform.h"

// CNConvertToPhysics subtracts these offsets and CNConvertToScene adds them back. Changing them
// while bodies exist would shift the pictures against the bodies, so they need to be set before a
// level is built.
float CN_STD_SCREEN_POSX = 0;
float CN_STD_SCREEN_POSY = 0;

// Null names become empty text, because passing null to %s is undefined. Text beyond 511
// characters is cut off, since snprintf keeps the last byte for the terminator.
std::string CNAssertText(const char* source, const char* function, int line) {
    char text[512];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", source ? source : "", function ? function : "",
                  line);
    return text;
}

void CNReportAssert(const char* source, const char* function, int line) {
    engine::MessageBox::show("Assert error", CNAssertText(source, function, line));
}

void CNPlayButtonSound() {
    engine::AudioEngine::getInstance()->playEffect("anniujihuo2.wav");
}

// Looking in the cache first means that a picture becomes a frame once; later calls with the same
// name get the stored one. A failed load stores nothing.
engine::SpriteFrame* CNAddSpriteFrameToCache(const std::string& name) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (engine::SpriteFrame* frame = frames->spriteFrameByName(name)) return frame;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(name);
    if (!texture) return nullptr;
    engine::SpriteFrame* frame = engine::SpriteFrame::create(
        texture,
        engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
    if (!frame) return nullptr;
    frames->addSpriteFrame(frame, name);
    return frame;
}

// A cached frame wins over a picture file of the same name. A null name and a name that matches
// neither are both reported and give null, so callers still have to check the result.
engine::Sprite* CNCreateSpriteWithName(const char* name) {
    if (!name) {
        CNReportAssert(CN_SOURCE_COMMON, "CNCreateSpriteWithName", 166);
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (!sprite) sprite = engine::Sprite::create(name);
    if (!sprite) CNReportAssert(CN_SOURCE_COMMON, "CNCreateSpriteWithName", 174);
    return sprite;
}

// Gives an existing sprite a new picture, with the same order of lookup as CNCreateSpriteWithName.
// A picture that fails to load only shows in the returned false; no assertion is reported for it.
bool CNSpriteInitWithName(engine::Sprite* sprite, const char* name) {
    if (!sprite) {
        CNReportAssert(CN_SOURCE_COMMON, "CNSpriteInitWithName", 154);
        return false;
    }
    if (!name) {
        CNReportAssert(CN_SOURCE_COMMON, "CNSpriteInitWithName", 155);
        return false;
    }
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)) {
        return sprite->initWithSpriteFrame(frame);
    }
    return sprite->initWithFile(name);
}

// The prefix "effect/smoke/smoke" with index 0 gives "effect/smoke/smoke0000.png". Four digits are
// the least width, so index 12345 keeps all five.
std::string CNAnimationFrameName(const char* prefix, int index) {
    char name[512];
    std::snprintf(name, sizeof name, "%s%04d.png", prefix ? prefix : "", index);
    return name;
}

void CNLoadAnimation(const CNAnimation* table) {
    if (!table) return;
    // The walk has no row count and stops at the null name, so a table without that last row would
    // be read past its end. A row with frameCount 3 loads the frames 0, 1 and 2.
    for (const CNAnimation* row = table; row->name; ++row) {
        engine::Animation* animation = engine::Animation::create();
        for (int i = 0; i < row->frameCount; ++i) {
            animation->addSpriteFrame(CNAddSpriteFrameToCache(CNAnimationFrameName(row->name, i)));
        }
        animation->setDelayPerUnit(row->delayPerUnit);
        engine::AnimationCache::getInstance()->addAnimation(animation, row->name);
    }
}

// With 32 points per metre and offsets of 0, the point (64, 96) becomes (2, 3) metres.
b2Vec2 CNConvertToPhysics(const engine::Vec2& point) {
    const float ptm = SHPlatform::sharedPlatform()->getUIValue(32);
    return b2Vec2((point.x - CN_STD_SCREEN_POSX) / ptm, (point.y - CN_STD_SCREEN_POSY) / ptm);
}

// Exact inverse of CNConvertToPhysics; both must take the same points per metre and offsets, or
// sprites drift away from their bodies.
engine::Vec2 CNConvertToScene(const b2Vec2& vector) {
    const float ptm = SHPlatform::sharedPlatform()->getUIValue(32);
    return engine::Vec2(vector.x * ptm + CN_STD_SCREEN_POSX, vector.y * ptm + CN_STD_SCREEN_POSY);
}

float CNConvertDistanceFromInchToPoint(float inches) {
    // The view scales the design area uniformly, so both axes share one factor.
    const float viewScale = engine::Director::getInstance()->getContentScaleFactor();
    // A scale of zero or less counts as 1, which keeps the division below valid. At 160 dots per
    // inch and scale 2, one inch gives 160 / 2 = 80 points.
    const float scale = viewScale > 0 ? viewScale : 1;
    return inches * static_cast<float>(engine::Device::getDPI()) / ((scale + scale) / 2);
}

// Kinds 1 and 3 share one animation. A new kind needs a case here and in
// CNGetEmitNameByWeaponKind, or it ends in the assertion.
std::string CNGetStayNameByWeaponKind(int kind) {
    switch (kind) {
        case 0:
            return "ninja_one_stay";
        case 1:
        case 3:
            return "ninja_tri_stay";
        case 2:
            return "ninja_bomb_stay";
        default:
            CNReportAssert(CN_SOURCE_COMMON, "CNGetStayNameByWeaponKind", 391);
            return {};
    }
}

std::string CNGetEmitNameByWeaponKind(int kind) {
    switch (kind) {
        case 0:
            return "ninja_one_emit";
        case 1:
        case 3:
            return "ninja_tri_emit";
        case 2:
            return "ninja_bomb_emit";
        default:
            CNReportAssert(CN_SOURCE_COMMON, "CNGetEmitNameByWeaponKind", 416);
            return {};
    }
}

engine::Action* CNAnimateForever(const std::string& name) {
    engine::Animation* animation = engine::AnimationCache::getInstance()->animationByName(name);
    engine::Animate* animate = animation ? engine::Animate::create(animation) : nullptr;
    return animate ? engine::RepeatForever::create(animate) : nullptr;
}

void CNAddParticle(engine::Node* parent, const std::string& file, const engine::Vec2& position, int z,
                   float rotation) {
    if (!parent) return;
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (!particles) return;
    particles->setPosition(position);
    particles->setRotation(rotation);
    particles->setScale(SHPlatform::sharedPlatform()->getUIValue(1));
    // Nothing keeps a pointer to the effect, so it has to take itself out of the parent when it
    // ends.
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles, z);
}

void CNPlayEffect(const std::string& name) {
    engine::AudioEngine::getInstance()->playEffect(name);
}
