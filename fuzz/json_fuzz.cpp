// The game server's answers: every parse entry reads any body into its record without throwing.
#include <cstddef>
#include <cstdint>

#include "net/BKJsonParser.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body = FuzzSupport::text(data, size);
    BKDataRcv result;
    BKJsonParser::parseResult(body, result);
    BKDataRcvLogin login;
    BKJsonParser::parseLogin(body, login);
    BKDataRcvLevelRanking ranking;
    BKJsonParser::parseRanking(body, ranking);
    BKDataRcvLifeAsk asks;
    BKJsonParser::parseLifeAsk(body, asks);
    BKDataRcvLifeConfirms confirms;
    BKJsonParser::parseLifeConfirms(body, confirms);
    BKDataRcvBindFacebook bind;
    BKJsonParser::parseBindFacebook(body, bind);
    return 0;
}
