// The login answer: session, life period, the player's server record and configuration blocks.
#pragma once

#include <string>

#include "BKDataAppVersion.h"
#include "BKDataChartboost.h"
#include "BKDataGame.h"
#include "BKDataRcv.h"
#include "BKDefaults.h"

class BKDataRcvLogin : public BKDataRcv {
public:
    std::string sessionId;
    uint32_t secondsPerLife = BKDefaults::secondsPerLife;
    BKDataGame userGameInfo;
    BKDataChartboost chartboost;
    BKDataAppVersion version;
};
