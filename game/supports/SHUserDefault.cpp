/*
 * Stores typed settings in the engine's key-value store, each as a JSON object holding the value's
 * text and a salted check code. The typed setters turn their value into text and end in
 * setValueForKey(); the typed getters read through getValueForKey(), which gives an empty string
 * for a missing, unreadable or mismatched entry. Getters with a default return it in that case, so
 * they cannot tell these causes apart. The object itself holds only the salt.
 */
#include "supports/SHUserDefault.h"

#include <json/json.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "BuildSettings.h"
#include "engine/io/UserDefault.h"
#include "supports/SHMd5.h"

namespace SHSupports {

namespace {
const char* const kCode = "CODE";
const char* const kValue = "VALUE";
}  // namespace

std::unique_ptr<SHUserDefault> SHUserDefault::m_spUserDefault;

SHUserDefault* SHUserDefault::sharedUserDefault() {
    if (!m_spUserDefault) m_spUserDefault = std::make_unique<SHUserDefault>(VEXMOOR_STORE_SALT);
    return m_spUserDefault.get();
}

void SHUserDefault::purgeSharedUserDefault() {
    // The values live in the engine's store, so that is what gets flushed before this wrapper
    // goes.
    engine::UserDefault::getInstance()->flush();
    m_spUserDefault.reset();
}

SHUserDefault::SHUserDefault(std::string storeSalt) : salt(std::move(storeSalt)) {}

void SHUserDefault::flush() {
    engine::UserDefault::getInstance()->flush();
}

// Hashes the value's hex digest followed by the salt's. Changing the salt or this order makes
// existing entries fail the check, and they then read as missing.
std::string SHUserDefault::digist(const std::string& value) const {
    return SHMd5::digestOfString(SHMd5::digestOfString(value) + SHMd5::digestOfString(salt));
}

void SHUserDefault::setValueForKey(const std::string& key, const std::string& value) {
    if (key.empty()) return;
    Json::Value wrapped(Json::objectValue);
    wrapped[kCode] = digist(value);
    wrapped[kValue] = value;
    engine::UserDefault::getInstance()->setStringForKey(key, wrapped.toStyledString());
}

std::string SHUserDefault::getValueForKey(const std::string& key) const {
    if (key.empty()) return "";
    std::string text = engine::UserDefault::getInstance()->getStringForKey(key);
    if (text.empty()) return "";

    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    Json::Value wrapped;
    std::string errors;
    std::istringstream input(text);
    try {
        if (!Json::parseFromStream(builder, input, &wrapped, &errors)) return "";
        if (!wrapped.isObject()) return "";
        const Json::Value& code = wrapped[kCode];
        const Json::Value& value = wrapped[kValue];
        // On a non-const Json::Value, [] adds a null member for a missing name, so this test
        // covers both an absent field and an explicit null.
        if (code.isNull() || value.isNull()) return "";
        // Numbers and booleans pass and are compared as text; arrays and non-empty objects are
        // turned away here, before asString() could throw.
        if (!code.isConvertibleTo(Json::stringValue) || !value.isConvertibleTo(Json::stringValue)) return "";
        std::string plain = value.asString();
        return digist(plain) == code.asString() ? plain : "";
    } catch (const std::exception&) {
        // Nesting deeper than the reader allows: as unreadable as any other broken entry.
        return "";
    }
}

void SHUserDefault::setStringForKey(const std::string& key, const std::string& value) {
    setValueForKey(key, value);
}

std::string SHUserDefault::getStringForKey(const std::string& key) {
    return getValueForKey(key);
}

std::string SHUserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string value = getValueForKey(key);
    // An empty string that was stored on purpose also reads back as the default.
    return value.empty() ? defaultValue : value;
}

void SHUserDefault::setIntegerForKey(const std::string& key, int value) {
    setValueForKey(key, std::to_string(value));
}

int SHUserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string value = getValueForKey(key);
    if (value.empty()) return defaultValue;
    // Text without leading digits gives 0, not the default. Where long is 64 bits, a stored
    // 3000000000 is clamped to 2147483647 below.
    long number = std::strtol(value.c_str(), nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

// Six decimals are kept: 2.5 is stored as "2.500000", while 0.0000001 becomes "0.000000" and reads
// back as 0.
void SHUserDefault::setDoubleForKey(const std::string& key, double value) {
    // "%f" of a large number has hundreds of digits: size the text instead of guessing.
    int length = std::snprintf(nullptr, 0, "%f", value);
    if (length < 0) return;
    // The extra character is room for the NUL that snprintf writes; the resize below drops it so
    // it never enters the stored value or its code.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%f", value);
    text.resize(static_cast<std::size_t>(length));
    setValueForKey(key, text);
}

double SHUserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::string value = getValueForKey(key);
    if (value.empty()) return defaultValue;
    return std::strtod(value.c_str(), nullptr);
}

void SHUserDefault::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, value);
}

float SHUserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

void SHUserDefault::setBoolForKey(const std::string& key, bool value) {
    setValueForKey(key, value ? "true" : "false");
}

bool SHUserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string value = getValueForKey(key);
    if (value.empty()) return defaultValue;
    // Any other non-empty text is false, including a "1" written by setIntegerForKey(); the
    // default applies only when nothing could be read.
    return value == "true";
}

}  // namespace SHSupports
