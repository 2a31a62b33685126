#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

// The fields of an application/x-www-form-urlencoded body, percent-decoded ("+" is a blank).
class FormBody {
public:
    // Fails on a malformed escape or on a field that appears twice (which one would count?).
    static std::optional<FormBody> parse(std::string_view body);

    const std::string* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }

private:
    static std::optional<std::string> decode(std::string_view text);

    std::map<std::string, std::string> fields_;
};

}  // namespace gameserver
