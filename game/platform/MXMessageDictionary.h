// A dictionary that travels as a notification's object (push messages).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

class MXMessageDictionary : public engine::Ref {
public:
    explicit MXMessageDictionary(engine::ValueMap values) : values_(std::move(values)) {}
    const engine::ValueMap& values() const { return values_; }
    // Whether the key holds a text, and the text (empty when it does not).
    bool hasString(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;

private:
    engine::ValueMap values_;
};
