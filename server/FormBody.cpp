/*
 * Turns a URL-encoded form body into a map of names to values. The body is split at its separators
 * first and each piece decoded afterwards, so an escaped "&" or "=" stays part of its value. One
 * bad field rejects the whole body.
 */
#include "FormBody.h"

namespace gameserver {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// For "a%2Bb" the digits give 2 * 16 + 11 = 43, a plus sign, so the result is "a+b"; decoded
// characters are not decoded again.
std::optional<std::string> FormBody::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<FormBody> FormBody::parse(std::string_view body) {
    FormBody form;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        // Empty pieces are skipped, so "a=1&&b" yields a = "1" and b = "".
        if (pair.empty()) continue;
        size_t equals = pair.find('=');
        std::optional<std::string> name = decode(pair.substr(0, equals));
        std::optional<std::string> value =
            decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!name || !value || name->empty()) return std::nullopt;
        // emplace reports false for a name already present.
        if (!form.fields_.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
    }
    return form;
}

const std::string* FormBody::find(const std::string& name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

}  // namespace gameserver
