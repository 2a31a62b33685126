// The result of a won level.
#pragma once

#include "CNFinishLayer.h"

class CNWinLayer : public CNFinishLayer {
public:
    static CNWinLayer* create(CNLevelHost* level, int score, int stars, int sceneIndex, int levelIndex);
};
