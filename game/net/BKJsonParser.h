// Reads the game server's JSON answers into their records. A body that is not JSON leaves the
// record at status 0; a value of the wrong type reads as the field's default (never throws).
#pragma once

#include <string>

#include <json/json.h>

#include "BKDataAppVersion.h"
#include "BKDataChartboost.h"
#include "BKDataGame.h"
#include "BKDataLifeMessage.h"
#include "BKDataRankBeyond100.h"
#include "BKDataRankMe.h"
#include "BKDataRankWithin100.h"
#include "BKDataRcv.h"
#include "BKDataRcvBindFacebook.h"
#include "BKDataRcvLevelRanking.h"
#include "BKDataRcvLifeAsk.h"
#include "BKDataRcvLifeConfirms.h"
#include "BKDataRcvLogin.h"

class BKJsonParser {
public:
    // The parsed root (null when the text is not JSON), with status and msg filled from "RESULT".
    static Json::Value parseResult(const std::string& text, BKDataRcv& record);
    static void parseLogin(const std::string& text, BKDataRcvLogin& record);
    static void parseRanking(const std::string& text, BKDataRcvLevelRanking& record);
    static void parseLifeAsk(const std::string& text, BKDataRcvLifeAsk& record);
    static void parseLifeConfirms(const std::string& text, BKDataRcvLifeConfirms& record);
    static void parseBindFacebook(const std::string& text, BKDataRcvBindFacebook& record);

    static void parseGame(const Json::Value& value, BKDataGame& game);
    static void parseLifeMessage(const Json::Value& value, BKDataLifeMessage& message);
    static void parseRankWithin100(const Json::Value& value, BKDataRankWithin100& row);
    static void parseRankBeyond100(const Json::Value& value, BKDataRankBeyond100& row);
    static void parseRankMe(const Json::Value& value, BKDataRankMe& me);
    static void parseAppVersion(const Json::Value& value, BKDataAppVersion& version);
    static void parseCharboost(const Json::Value& value, BKDataChartboost& chartboost);
};
