// A record that can be written to and read from a JSON value (the player record, the
// configuration block). Reading must tolerate any value: files are hand-edited or damaged.
#pragma once

#include <json/json.h>

class IJsonSerializable {
public:
    virtual ~IJsonSerializable() = default;
    virtual void serialize(Json::Value& root) const = 0;
    virtual void deserialize(const Json::Value& root) = 0;
};
