/*
 * Builds one static scenery piece: the terrain table gives its size and outline, and the body
 * factory turns the outline into a body. The picture must be set before the outline is asked for,
 * because a slope's corners depend on the size actually drawn.
 */
#include "CNTerrain.h"

#include <cmath>

#include "CNBodyFactory.h"
#include "CNCommon.h"
#include "CNPhysicsConstants.h"
#include "CNTerrainTable.h"
#include "engine/core/RefPtr.h"

CNTerrain* CNTerrain::create(b2World& world, const std::string& image, const engine::Vec2& position,
                             int angle, int shape, int variant) {
    return engine::createAutoreleased<CNTerrain>([&](CNTerrain& terrain) {
        const b2Vec2 natural = CNTerrainTable::pictureSize(shape, variant);
        terrain.initWithImage(image, engine::Size(natural.x, natural.y));
        terrain.setKind(CNKind::WALL);
        terrain.shape = shape;
        terrain.variant = variant;
        // Drawn on whole points so thin pieces stay crisp; the body keeps the exact position.
        terrain.setPosition(engine::Vec2(std::trunc(position.x + 0.5f), std::trunc(position.y + 0.5f)));
        terrain.setRotation(static_cast<float>(angle));
        const engine::Size drawn = terrain.getContentSize();
        const CNShapeOutline outline =
            CNTerrainTable::outline(shape, variant, b2Vec2(drawn.width, drawn.height));
        // Takes the unrounded position, so a piece at x 10.6 is drawn at 11 while its body stays
        // at 10.6.
        terrain.setPhysicsBody(CNBodyFactory::createTerrain(
            world, CNConvertToPhysics(position), static_cast<float>(angle) * CN_DEG_TO_BODY_RAD, outline));
        return true;
    });
}
