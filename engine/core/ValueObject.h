// A Value carried as a Ref, so it can travel as a notification's object or a node's user object.
#pragma once

#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Value.h"

namespace engine {

class ValueObject : public Ref {
public:
    ValueObject() = default;
    explicit ValueObject(Value value) : value_(std::move(value)) {}

    static ValueObject* create(Value value) {
        return createAutoreleased<ValueObject>([&](ValueObject& o) {
            o.value_ = std::move(value);
            return true;
        });
    }

    const Value& getValue() const { return value_; }
    Value& getValue() { return value_; }
    void setValue(Value value) { value_ = std::move(value); }

private:
    Value value_;
};

}  // namespace engine
