/*
 * Turns call records into POST bodies and requests. A parameter function writes an endpoint's own
 * text; createPostRequest() has postBody() join it to the result of commonPart(), then sets the
 * target, timeouts and id. BKNetTransform keeps the parameter text and calls postBody() again
 * after a login, so that text must hold nothing tied to the session. The base URL is one shared
 * value, read each time a request is created.
 */
#include "BKNetWrapper.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "BuildSettings.h"
#include "supports/SHUrlEncoding.h"

using SHSupports::SHHttpRequest;
using SHSupports::SHUrlEncoding;

namespace {

// The static is built on first use; returning a reference lets setBaseURL() overwrite it.
std::string& baseURL() {
    static std::string url = [] {
        std::string built = VEXMOOR_SERVER_URL;
        while (!built.empty() && built.back() == '/') built.pop_back();
        return built;
    }();
    return url;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        // The cast matters because a plain char may be negative, which tolower() does not accept
        // apart from EOF.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

std::string encode(const std::string& value) {
    return SHUrlEncoding::encoding(value);
}

}  // namespace

bool BKNetWrapper::setBaseURL(const std::string& url) {
    std::string trimmed = url;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    // 7 and 8 are the scheme lengths; a bare scheme has lost its slashes above and no longer
    // matches.
    bool http = startsWithNoCase(trimmed, "http://") && trimmed.size() > 7;
    bool https = startsWithNoCase(trimmed, "https://") && trimmed.size() > 8;
    if (!http && !https) return false;
    baseURL() = trimmed;
    return true;
}

std::string BKNetWrapper::getBaseURL() {
    return baseURL();
}

std::string BKNetWrapper::formatFixed(double value) {
    // The first call only measures: 12.5 becomes 12.500000, which is 9 characters, and the buffer
    // gets a tenth for the terminator.
    int length = std::snprintf(nullptr, 0, "%f", value);
    if (length <= 0) return "0.000000";
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), "%f", value);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

bool BKNetWrapper::commonPart(const BKDataSend& record, std::string& out) {
    // Only the text values need encoding, as a printed integer can't contain a separator.
    out = "lang=" + encode(record.lang) + "&devicetype=" + std::to_string(DEVICE_TYPE) +
          "&userid=" + std::to_string(record.userid) + "&sessionid=" + encode(record.sessionid) +
          "&version=" + encode(record.version);
    return out.size() < COMMON_CAPACITY;
}

bool BKNetWrapper::postBody(const std::string& params, const BKDataSend& record, std::string& out) {
    out.clear();
    // The limit itself is refused: 102399 bytes pass, 102400 do not, and out stays empty.
    if (params.size() >= PARAMS_CAPACITY) return false;
    // A local, because commonPart() fills its output even when it returns false.
    std::string common;
    if (!commonPart(record, common)) return false;
    out = params.empty() ? common : params + "&" + common;
    return true;
}

SHHttpRequest* BKNetWrapper::createPostRequest(const std::string& path, const BKDataSend& record,
                                               const std::string& params,
                                               SHSupports::SHHttpRequestDelegate* delegate, int requestID) {
    std::string body;
    if (!postBody(params, record, body)) return nullptr;
    SHHttpRequest* request = SHHttpRequest::requestWithURL(getBaseURL() + path, delegate);
    if (!request) return nullptr;
    request->setIsPostMethod(true);
    request->setPostData(body);
    request->setConnectTimeout(CONNECT_TIMEOUT);
    request->setTimeout(REQUEST_TIMEOUT);
    // BKNetTransform finds the table entry of an ended request by this value.
    request->requestType = requestID;
    return request;
}

std::string BKNetWrapper::loginParams(const BKDataSendLogin& record) {
    return "country=" + encode(record.country) + "&deviceid=" + encode(record.deviceid) +
           "&mac=" + encode(record.mac) + "&nickname=" + encode(record.nickname);
}

std::string BKNetWrapper::uploadTokenParams(const BKDataSendUploadToken& record) {
    return "token=" + encode(record.token) + "&deviceid=" + encode(record.deviceid);
}

std::string BKNetWrapper::bindFacebookParams(const BKDataSendBindFacebook& record) {
    return "facebookuid=" + encode(record.facebookuid) + "&accesstoken=" + encode(record.accesstoken) +
           "&expirationdate=" + formatFixed(record.expirationdate) + "&fbuids=" + encode(record.fbuids) +
           "&nickname=" + encode(record.nickname);
}

std::string BKNetWrapper::rankingParams(const BKDataSendRanking& record) {
    return "lv=" + std::to_string(record.lv) + "&page=" + std::to_string(record.page);
}

std::string BKNetWrapper::uploadScoreParams(const BKDataSendScore& record) {
    // An lv of 3 with a score of 1500 gives lv=3&score=1500.000000.
    return "lv=" + std::to_string(record.lv) + "&score=" + formatFixed(static_cast<double>(record.score));
}

std::string BKNetWrapper::askLifeParams(const BKDataSendAskLife& record) {
    return "fbuids=" + encode(record.fuids);
}

std::string BKNetWrapper::friendLifeParams(const BKDataSendAskLife& record) {
    return "fuids=" + encode(record.fuids);
}
