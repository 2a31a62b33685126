/*
 * Looks up texts in the message; a missing key and a non-text value both read as empty.
 */
#include "platform/MXMessageDictionary.h"

bool MXMessageDictionary::hasString(const std::string& key) const {
    auto found = values_.find(key);
    return found != values_.end() && found->second.isString();
}

std::string MXMessageDictionary::stringForKey(const std::string& key) const {
    return hasString(key) ? values_.at(key).asString() : std::string();
}
