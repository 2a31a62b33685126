// Builds the game server's requests: the base URL, the ten endpoint paths, the parameter text of
// each endpoint and the form-encoded POST body with the common part every request carries.
//
// Every parameter value is percent-encoded, so no value can add or change a parameter. The
// endpoint's own parameters may hold at most PARAMS_CAPACITY - 1 bytes and the common part at
// most COMMON_CAPACITY - 1 bytes; a request that would exceed either is refused whole (never cut
// short, which would send a damaged list): createPostRequest then gives null and the caller
// reports the call as failed.
#pragma once

#include <cstddef>
#include <string>

#include "BKDataSend.h"
#include "BKDataSendAskLife.h"
#include "BKDataSendBindFacebook.h"
#include "BKDataSendLogin.h"
#include "BKDataSendRanking.h"
#include "BKDataSendScore.h"
#include "BKDataSendUploadToken.h"
#include "supports/SHHttpRequest.h"
#include "supports/SHHttpRequestDelegate.h"

class BKNetWrapper {
public:
    static constexpr std::size_t PARAMS_CAPACITY = 102400;
    static constexpr std::size_t COMMON_CAPACITY = 2048;
    // The device type this platform reports to the server.
    static constexpr int DEVICE_TYPE = 2;
    // Seconds. A server that accepts but never answers must not hold a login (and every request
    // waiting for it) for the rest of the run.
    static constexpr unsigned CONNECT_TIMEOUT = 10;
    static constexpr unsigned REQUEST_TIMEOUT = 30;

    static constexpr const char* PATH_LOGIN = "/user/login/v1.0";
    static constexpr const char* PATH_UPLOAD_TOKEN = "/user/iospush/create/v1.0";
    static constexpr const char* PATH_BIND_FACEBOOK = "/friend/bind/facebook/v1.0";
    static constexpr const char* PATH_RANKING = "/ranking/level/friend/v1.0";
    static constexpr const char* PATH_UPLOAD_SCORE = "/ranking/upload/levelscore/v1.0";
    static constexpr const char* PATH_ASK_LIFE = "/friend/asklife/v1.0";
    static constexpr const char* PATH_SEND_LIFE = "/friend/givelife/v1.0";
    static constexpr const char* PATH_CONFIRM_LIFE = "/friend/givelife/accept/v1.0";
    static constexpr const char* PATH_LIFE_REQUESTS = "/friend/asklife/received/v1.0";
    static constexpr const char* PATH_LIFE_RECEIVES = "/friend/givelife/list/v1.0";

    // The server address every path is appended to: the build's setting until the shell sets
    // another. Only http:// and https:// addresses are taken (https belongs in a release: the
    // session id and the Facebook access token travel in the body); trailing slashes are dropped.
    // False, keeping the current address, for anything else. Main thread.
    static bool setBaseURL(const std::string& url);
    static std::string getBaseURL();

    // "lang=..&devicetype=2&userid=..&sessionid=..&version=..", or false when it would not fit.
    static bool commonPart(const BKDataSend& record, std::string& out);
    // params + "&" + common part (the common part alone for no params); false when over capacity.
    static bool postBody(const std::string& params, const BKDataSend& record, std::string& out);

    // An autoreleased POST request for base URL + path with the body above and `requestID` as
    // its type; null when either part is over its capacity.
    static SHSupports::SHHttpRequest* createPostRequest(const std::string& path, const BKDataSend& record,
                                                        const std::string& params,
                                                        SHSupports::SHHttpRequestDelegate* delegate,
                                                        int requestID);

    // The endpoints' own parameters.
    static std::string loginParams(const BKDataSendLogin& record);
    static std::string uploadTokenParams(const BKDataSendUploadToken& record);
    static std::string bindFacebookParams(const BKDataSendBindFacebook& record);
    static std::string rankingParams(const BKDataSendRanking& record);
    static std::string uploadScoreParams(const BKDataSendScore& record);
    // Ask, give and accept lives: "fbuids=" for asking, "fuids=" for the other two.
    static std::string askLifeParams(const BKDataSendAskLife& record);
    static std::string friendLifeParams(const BKDataSendAskLife& record);

    // The value as printf's "%f" writes it (six decimals), whatever its size.
    static std::string formatFixed(double value);
};
