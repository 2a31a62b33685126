/*
 * Converts between JSON text, Json::Value trees and the game's records, id lists and single
 * fields. Text comes in through parse, which turns the reader's exceptions into a plain failure.
 * The field readers look keys up through member, so a missing key, a root that is no object or a
 * wrong type ends in the caller's fallback.
 */
#include "CJsonSerializer.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "IJsonSerializable.h"

Json::Value CJsonSerializer::serialize(const IJsonSerializable* record) {
    if (!record) return Json::Value();
    Json::Value root;
    record->serialize(root);
    return root;
}

bool CJsonSerializer::deserialize(IJsonSerializable* record, const std::string& text) {
    // On failure the record is left untouched; success only means that the text was valid JSON.
    if (!record || text.empty()) return false;
    Json::Value root;
    if (!parse(text, root)) return false;
    record->deserialize(root);
    return true;
}

Json::Value CJsonSerializer::serialize(const std::vector<uint32_t>& list) {
    if (list.empty()) return string2JsonObject("[]");
    std::string text = "[";
    char number[16];
    for (uint32_t id : list) {
        std::snprintf(number, sizeof number, "%u,", static_cast<unsigned>(id));
        text += number;
    }
    // The last comma becomes the bracket: 3 and 7 give "[3,7," and then "[3,7]". An empty list
    // would lose its opening bracket here, hence the early return.
    text.back() = ']';
    return string2JsonObject(text);
}

void CJsonSerializer::deserialize(std::vector<uint32_t>& list, const Json::Value& value) {
    list.clear();
    if (!value.isArray()) return;
    for (const Json::Value& element : value) {
        // Null and booleans convert too, but are not ids.
        if (!element.isNumeric() || !element.isConvertibleTo(Json::uintValue)) continue;
        list.push_back(element.asUInt());
    }
}

Json::Value CJsonSerializer::string2JsonObject(const std::string& text) {
    Json::Value root;
    if (!parse(text, root)) return Json::Value();
    return root;
}

bool CJsonSerializer::parse(const std::string& text, Json::Value& root) {
    // The reader throws on documents nested deeper than its stack limit.
    try {
        Json::Reader reader;
        return reader.parse(text, root, true);
    } catch (const std::exception&) {
        root = Json::Value();
        return false;
    }
}

const Json::Value& CJsonSerializer::member(const Json::Value& root, const char* key) {
    // Static, because a reference to it is returned; a found member refers into root, which must
    // outlive it.
    static const Json::Value null;
    // Indexing anything but an object throws.
    if (!root.isObject()) return null;
    const Json::Value* found = root.find(key, key + std::strlen(key));
    return found ? *found : null;
}

uint32_t CJsonSerializer::readUInt(const Json::Value& root, const char* key, uint32_t fallback) {
    const Json::Value& value = member(root, key);
    // Negative or too large numbers fail the conversion test, where asUInt would throw.
    if (!value.isNumeric() || !value.isConvertibleTo(Json::uintValue)) return fallback;
    return value.asUInt();
}

float CJsonSerializer::readFloat(const Json::Value& root, const char* key, float fallback) {
    const Json::Value& value = member(root, key);
    if (!value.isNumeric()) return fallback;
    return value.asFloat();
}

std::string CJsonSerializer::readString(const Json::Value& root, const char* key,
                                        const std::string& fallback) {
    const Json::Value& value = member(root, key);
    if (!value.isString()) return fallback;
    return value.asString();
}
