/*
 * Builds the lost level's result through the inherited initFinish, with false as its last
 * argument.
 */
#include "CNLoseLayer.h"

#include "engine/core/RefPtr.h"

CNLoseLayer* CNLoseLayer::create(CNLevelHost* level, int score, int stars, int sceneIndex, int levelIndex) {
    return engine::createAutoreleased<CNLoseLayer>([&](CNLoseLayer& layer) {
        return layer.initFinish(level, score, stars, sceneIndex, levelIndex, false);
    });
}
