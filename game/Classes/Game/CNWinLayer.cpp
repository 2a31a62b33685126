/*
 * Makes the result layer by handing its values to initFinish(), with true as the last argument.
 */
#include "CNWinLayer.h"

#include "engine/core/RefPtr.h"

CNWinLayer* CNWinLayer::create(CNLevelHost* level, int score, int stars, int sceneIndex, int levelIndex) {
    return engine::createAutoreleased<CNWinLayer>([&](CNWinLayer& layer) {
        return layer.initFinish(level, score, stars, sceneIndex, levelIndex, true);
    });
}
