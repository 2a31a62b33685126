/*
 * Walks a vector of words with one cursor, at_: next() takes a word and splits off any text after
 * '=', and the value methods then hand out that text or move the cursor over the following word.
 * Errors go through fail(), and once a message is set next() returns false, so a caller's loop
 * ends there.
 */
#include "cli/OptionReader.h"

#include <utility>

namespace cli {

OptionReader::OptionReader(std::vector<std::string> args) : args_(std::move(args)) {}

bool OptionReader::asksForHelp(const std::vector<std::string>& args) {
    for (const std::string& word : args)
        if (word == "--help" || word == "-h") return true;
    return false;
}

bool OptionReader::next() {
    if (failed() || at_ >= args_.size()) return false;
    name_ = args_[at_++];
    hasInline_ = false;
    inlineValue_.clear();
    if (name_.rfind("--", 0) == 0) {
        // The first '=' splits: "--a=b=c" gives the name "--a" and the value "b=c".
        const auto eq = name_.find('=');
        if (eq != std::string::npos) {
            inlineValue_ = name_.substr(eq + 1);
            name_.erase(eq);
            hasInline_ = true;
        }
    }
    return true;
}

bool OptionReader::value(std::string* out) {
    if (hasInline_) {
        *out = inlineValue_;
        return true;
    }
    if (at_ >= args_.size()) return fail("option '" + name_ + "' needs a value");
    *out = args_[at_++];
    return true;
}

bool OptionReader::optionalValue(std::string* out) {
    if (hasInline_) {
        if (inlineValue_.empty()) return fail("option '" + name_ + "' needs a value after '='");
        *out = inlineValue_;
        return true;
    }
    // A word that starts with "--" stays for next(); a single dash, as in "-5", is still taken as
    // the value.
    if (at_ >= args_.size() || args_[at_].rfind("--", 0) == 0) return false;
    *out = args_[at_++];
    return true;
}

bool OptionReader::flag() {
    return hasInline_ ? fail("option '" + name_ + "' takes no value") : true;
}

bool OptionReader::unknown() {
    return fail("unknown option '" + name_ + "' (see --help)");
}

bool OptionReader::invalid(const std::string& why, const std::string& value) {
    return fail("option '" + name_ + "' " + why + " (got '" + value + "')");
}

bool OptionReader::fail(const std::string& message) {
    // The first message is kept, so a follow-up failure cannot hide the cause.
    if (error_.empty()) error_ = message;
    return false;
}

}  // namespace cli
