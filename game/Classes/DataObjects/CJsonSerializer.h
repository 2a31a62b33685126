// Record <-> JSON value, id list <-> JSON array. Never throws, whatever the input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <json/json.h>

class IJsonSerializable;

class CJsonSerializer {
public:
    // The null value for no record; otherwise the value the record fills.
    static Json::Value serialize(const IJsonSerializable* record);
    // Parses `text` and lets the record read it; false for no record, empty text or bad JSON.
    static bool deserialize(IJsonSerializable* record, const std::string& text);

    // The JSON array of the ids, in order.
    static Json::Value serialize(const std::vector<uint32_t>& list);
    // Replaces the list with the unsigned numbers of the array, in order. A value that is not
    // an array gives an empty list; elements that are not unsigned numbers are skipped.
    static void deserialize(std::vector<uint32_t>& list, const Json::Value& value);

    // The parsed value (comments kept), or null when the text is not JSON.
    static Json::Value string2JsonObject(const std::string& text);

    // Type-checked reads of one member of an object; the fallback when the root is not an
    // object, the member is missing or null, or it cannot be converted.
    static uint32_t readUInt(const Json::Value& root, const char* key, uint32_t fallback);
    static float readFloat(const Json::Value& root, const char* key, float fallback);
    static std::string readString(const Json::Value& root, const char* key, const std::string& fallback);
    // The member, or null when the root is not an object or lacks it.
    static const Json::Value& member(const Json::Value& root, const char* key);

private:
    // Parses into `root`; false (never an exception) when the text is not JSON.
    static bool parse(const std::string& text, Json::Value& root);
};
