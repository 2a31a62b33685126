/*
 * Builds the scenery of a stage and animates it in two ways. build lays the background, adds what
 * the stage index calls for and closes with the frame; most pieces hang on one decoration node,
 * while the background and the train sit directly in the layer. Stars and train run on repeating
 * actions of their own, whereas the airship and lights move only when step is called.
 */
#include "CNStageBackdrop.h"

#include <cstdio>
#include <string>

#include "CNCommon.h"
#include "CNLevelHost.h"
#include "CNPhysicsConstants.h"
#include "CNPlaceholder.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "supports/SHPlatform.h"

namespace {

engine::Size deviceSize() {
    return SHPlatform::sharedPlatform()->getDeviceSize();
}

}  // namespace

void CNStageBackdrop::build(engine::Node& layer, int sceneIndex) {
    // Must come first, because it creates the decoration node to which the stars, airship, lights
    // and frame are added.
    buildBackground(layer, sceneIndex);
    switch (sceneIndex) {
        case 0:
            buildStars();
            buildAirship();
            break;
        case 1:
            buildLights();
            break;
        case 2:
            buildTrain(layer);
            break;
        case 3:
            buildStars();
            break;
        // Other indices still get a background and a frame, with pictures looked up by their
        // number.
        default:
            break;
    }
    buildFrame(sceneIndex);
}

// Can be called on every stage: a piece that was not built is null and is passed over.
void CNStageBackdrop::step() {
    moveAirship();
    rotateLight();
}

void CNStageBackdrop::buildBackground(engine::Node& layer, int sceneIndex) {
    const engine::Size device = deviceSize();
    char name[64];
    std::snprintf(name, sizeof name, "scene/bg%d.png", sceneIndex + 1);
    if (engine::Sprite* background = CNPlaceholder::createSprite(name, device)) {
        background->setPosition(engine::Vec2(device.width / 2, device.height / 2));
        // Lower z is drawn first, so the background at -3 lies behind the decoration at -1 but in
        // front of the train's pieces at -4 and -5.
        layer.addChild(background, -3);
    }
    decoration = engine::Node::create();
    decoration->setContentSize(device);
    layer.addChild(decoration, -1);
}

void CNStageBackdrop::buildStars() {
    const engine::Vec2 places[4] = {{208, 280}, {260, 260}, {420, 288}, {360, 292}};
    engine::Random* random = engine::Random::shared();
    for (const engine::Vec2& place : places) {
        char name[32];
        std::snprintf(name, sizeof name, "scene/star_%d.png", random->nextInt(1, 3));
        engine::Sprite* star = CNPlaceholder::createSprite(name, engine::Size(6, 6));
        if (!star) continue;
        star->setPosition(place + engine::Vec2(CN_STD_SCREEN_POSX, CN_STD_SCREEN_POSY));
        // The wait is part of the repeated sequence, so it also sets each star's rhythm: a wait of
        // 1.5 s gives a cycle of 2.3 s, and the stars blink out of step.
        const float wait = random->nextFloat(0, 2);
        star->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeOut::create(0.4f),
                                     engine::FadeIn::create(0.4f), nullptr)));
        decoration->addChild(star);
    }
}

void CNStageBackdrop::buildAirship() {
    engine::Random* random = engine::Random::shared();
    airship = CNPlaceholder::createSprite("scene/feiting.png", engine::Size(40, 16));
    if (!airship) return;
    // The start lies between 90 and 250 before the screen offset, the same span that limits the
    // flight below.
    airship->setPosition(
        engine::Vec2(10 + CN_STD_SCREEN_POSX + 80 + 160 * random->nextFloat01(), 235 + CN_STD_SCREEN_POSY));
    decoration->addChild(airship);
    airshipMinX = static_cast<int>(90 + CN_STD_SCREEN_POSX);
    airshipMaxX = static_cast<int>(250 + CN_STD_SCREEN_POSX);
    airshipDirection = random->nextInt(0, 1) ? 1 : -1;
}

void CNStageBackdrop::moveAirship() {
    if (!airship) return;
    const float x = airship->getPositionX() + static_cast<float>(airshipDirection) * 5 * CNLevelHost::kStep;
    airship->setPositionX(x);
    // The test follows the move, so the airship may overstep a limit by less than one step. The
    // turned direction brings it back inside on the next call, which keeps it from flipping again
    // at once.
    if (x < static_cast<float>(airshipMinX) || x > static_cast<float>(airshipMaxX))
        airshipDirection = -airshipDirection;
}

void CNStageBackdrop::buildLights() {
    engine::Random* random = engine::Random::shared();
    lightLeft = CNPlaceholder::createSprite("scene/gs_1.png", engine::Size(12, 120));
    lightRight = CNPlaceholder::createSprite("scene/gs_2.png", engine::Size(12, 120));
    if (lightLeft) {
        // Anchored at the bottom centre, so the beam swings about its foot.
        lightLeft->setAnchorPoint(engine::Vec2(0.5f, 0));
        lightLeft->setPosition(engine::Vec2(110 + CN_STD_SCREEN_POSX, 25 + CN_STD_SCREEN_POSY));
        // Starts between -90 and 0, inside the range of -90 to 45 that rotateLight keeps; the
        // right light mirrors this with 0 to 90 inside -45 to 90.
        lightLeft->setRotation(-90 * random->nextFloat01());
        decoration->addChild(lightLeft, -1);
    }
    if (lightRight) {
        lightRight->setAnchorPoint(engine::Vec2(0.5f, 0));
        lightRight->setPosition(engine::Vec2(290 + CN_STD_SCREEN_POSX, 25 + CN_STD_SCREEN_POSY));
        lightRight->setRotation(90 * random->nextFloat01());
        decoration->addChild(lightRight, -1);
    }
    // Drawn separately, so the two lights may swing the same way or against each other.
    lightLeftDirection = random->nextInt(0, 1) ? 1 : -1;
    lightRightDirection = random->nextInt(0, 1) ? 1 : -1;
}

void CNStageBackdrop::rotateLight() {
    // A fixed amount per call, not measured time, so the speed depends on how often step is
    // called.
    const float step = 15 * CNLevelHost::kStep;
    if (lightLeft) {
        const float r = lightLeft->getRotation() + static_cast<float>(lightLeftDirection) * step;
        lightLeft->setRotation(r);
        // Turns back just after passing a limit, as the airship does.
        if (r < -90 || r > 45) lightLeftDirection = -lightLeftDirection;
    }
    if (lightRight) {
        const float r = lightRight->getRotation() + static_cast<float>(lightRightDirection) * step;
        lightRight->setRotation(r);
        if (r < -45 || r > 90) lightRightDirection = -lightRightDirection;
    }
}

void CNStageBackdrop::buildTrain(engine::Node& layer) {
    const engine::Size device = deviceSize();
    // The far view and the train are drawn behind the background, so they show only where that
    // picture is transparent.
    if (engine::Sprite* far = CNPlaceholder::createSprite("scene/bg3_1.png", engine::Size(480, 80))) {
        far->setPosition(engine::Vec2(device.width / 2, device.height / 2 + 90));
        layer.addChild(far, -5);
    }
    engine::Sprite* train = CNPlaceholder::createSprite("scene/train.png", engine::Size(240, 24));
    if (!train) return;
    const engine::Vec2 start(960, device.height / 2 + 56);
    train->setPosition(start);
    layer.addChild(train, -4);
    // Each pass covers 1440 points in 1.2 s, from x 960 to -480, then waits 2 s. MoveBy is
    // relative, so without the Place the next pass would begin at -480 and the train would never
    // return.
    train->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(1.2f, engine::Vec2(-1440, 0)),
                                 engine::DelayTime::create(2), engine::Place::create(start), nullptr)));
}

void CNStageBackdrop::buildFrame(int sceneIndex) {
    const engine::Size device = deviceSize();
    const float px = CN_STD_SCREEN_POSX, py = CN_STD_SCREEN_POSY;
    // The anchor names the edge or corner of the piece that is pinned to the position, which lets
    // each piece grow outwards from the playfield.
    struct Piece {
        std::string name;
        engine::Size size;
        engine::Vec2 anchor;
        engine::Vec2 position;
        int z;
    };
    char ground[32];
    std::snprintf(ground, sizeof ground, "scene/ground%d.png", sceneIndex + 1);
    // Before the screen offset the inner edges leave a field from x 10 to 470 and y 35 to 310. The
    // left wall, pinned by its right edge at 10, covers 0 to 10; the ground, pinned by its top at
    // 35, covers 0 to 35.
    const Piece pieces[] = {
        {"scene/wall_left.png", {10, 310}, {1, 1}, {10 + px, 310 + py}, 0},
        {"scene/wall_right.png", {10, 310}, {0, 1}, {470 + px, 310 + py}, 0},
        {"scene/wall_top.png", {device.width, 10}, {0.5f, 0}, {device.width / 2, 310 + py}, 0},
        {ground, {device.width, 35}, {0.5f, 1}, {device.width / 2, 35 + py}, -1},
    };
    for (const Piece& piece : pieces) {
        engine::Sprite* sprite = CNPlaceholder::createSprite(piece.name, piece.size);
        if (!sprite) continue;
        sprite->setAnchorPoint(piece.anchor);
        sprite->setPosition(piece.position);
        // The z values count within the decoration node, so the ground at -1 is drawn behind the
        // walls at 0.
        decoration->addChild(sprite, piece.z);
    }
}
