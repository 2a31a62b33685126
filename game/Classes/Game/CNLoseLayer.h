// The result of a lost level.
#pragma once

#include "CNFinishLayer.h"

class CNLoseLayer : public CNFinishLayer {
public:
    static CNLoseLayer* create(CNLevelHost* level, int score, int stars, int sceneIndex, int levelIndex);
};
