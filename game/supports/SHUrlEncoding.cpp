#include "supports/SHUrlEncoding.h"

#include <curl/curl.h>

#include <climits>
#include <memory>

namespace SHSupports {

namespace {
struct CurlFree {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlFree>;
}  // namespace

// libcurl (7.82 and later) ignores the handle of these two calls, so no handle (and no global
// set-up) is needed here.
std::string SHUrlEncoding::encoding(const std::string& text) {
    if (text.empty() || text.size() > INT_MAX) return "";
    CurlText escaped(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    return escaped ? std::string(escaped.get()) : std::string();
}

std::string SHUrlEncoding::decoding(const std::string& text) {
    if (text.empty() || text.size() > INT_MAX) return "";
    int length = 0;
    CurlText plain(curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length));
    return plain ? std::string(plain.get(), static_cast<std::size_t>(length)) : std::string();
}

}  // namespace SHSupports
