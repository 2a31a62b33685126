/*
 * Asks the provider whether an access token belongs to a given account of this application. verify
 * builds the URL, fetches it with a curl handle of its own, gathers the answer through collect and
 * leaves the decision to judge, which needs no network. Invalid means the provider answered and
 * the token did not pass; Unreachable means nothing was learned about it, as after a failed or
 * oversized transfer.
 */
#include "GraphFacebookVerifier.h"

#include <curl/curl.h>
#include <json/json.h>

#include <memory>
#include <sstream>

namespace gameserver {

namespace {

const size_t kMaxAnswerBytes = 64 * 1024;

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    // Returning less than was offered makes curl abort the transfer, so verify ends in
    // Unreachable.
    if (body->size() + size * count > kMaxAnswerBytes) return 0;  // no provider answers this much
    body->append(data, size * count);
    return size * count;
}

std::string escaped(CURL* curl, const std::string& text) {
    char* escapedText = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    std::string result = escapedText ? escapedText : "";
    curl_free(escapedText);
    return result;
}

}  // namespace

// A timeout of 2.5 seconds becomes 2500 ms. Less than a millisecond becomes 0, which curl takes as
// no time limit.
GraphFacebookVerifier::GraphFacebookVerifier(std::string verifyUrl, std::string appId, std::string appSecret,
                                             double timeoutSeconds)
    : verifyUrl_(std::move(verifyUrl)),
      appId_(std::move(appId)),
      appSecret_(std::move(appSecret)),
      timeoutMs_(static_cast<long>(timeoutSeconds * 1000)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

FacebookVerifier::Verdict GraphFacebookVerifier::judge(long httpStatus, const std::string& body,
                                                       const std::string& appId, uint64_t facebookUid) {
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    std::istringstream text(body);
    // An answer that is not a JSON object decides nothing, whatever its status: a 400 with an HTML
    // page is Unreachable, a 400 with an error object Invalid.
    if (!Json::parseFromStream(builder, text, &root, &errors) || !root.isObject())
        return Verdict::Unreachable;
    // The provider refuses a malformed or unknown token with an error of its own (a 4xx answer);
    // trouble on its side (5xx) decides nothing.
    if (httpStatus >= 400 && httpStatus < 500 && root["error"].isObject()) return Verdict::Invalid;
    if (httpStatus != 200) return Verdict::Unreachable;
    const Json::Value& data = root["data"];
    if (!data.isObject()) return Verdict::Unreachable;
    // From here the provider did answer, so a missing or mistyped field counts against the token;
    // a user_id sent as a number is refused even if its digits match.
    if (!data["is_valid"].isBool() || !data["is_valid"].asBool()) return Verdict::Invalid;
    const Json::Value& app = data["app_id"];
    const Json::Value& user = data["user_id"];
    if (!app.isString() || app.asString() != appId) return Verdict::Invalid;
    if (!user.isString() || user.asString() != std::to_string(facebookUid)) return Verdict::Invalid;
    return Verdict::Valid;
}

FacebookVerifier::Verdict GraphFacebookVerifier::verify(uint64_t facebookUid,
                                                        const std::string& accessToken) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return Verdict::Unreachable;
    // Escaping keeps a token with & or = in it from adding parameters of its own; the | between id
    // and secret goes out as %7C.
    std::string url = verifyUrl_ + (verifyUrl_.find('?') == std::string::npos ? "?" : "&") +
                      "input_token=" + escaped(curl.get(), accessToken) +
                      "&access_token=" + escaped(curl.get(), appId_ + "|" + appSecret_);
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMs_);
    // Keeps curl from using signals for its timeouts, which does not work well with several
    // request threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(curl.get()) != CURLE_OK) return Verdict::Unreachable;
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return judge(status, body, appId_, facebookUid);
}

}  // namespace gameserver
