// A property-list value: nothing, string, integer, real, boolean, dictionary or array. Conversions
// between kinds follow the engine's loose rules (a string that is not a number reads as 0).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
// Dictionaries are ordered by key so walking one is deterministic.
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { NONE, STRING, INTEGER, FLOAT, BOOLEAN, MAP, VECTOR };

    Value();
    Value(int v);
    Value(long long v);
    Value(long v) : Value(static_cast<long long>(v)) {}
    Value(unsigned v) : Value(static_cast<long long>(v)) {}
    Value(unsigned long v);
    Value(unsigned long long v);
    Value(float v);
    Value(double v);
    Value(bool v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueMap v);
    Value(ValueVector v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }
    bool isMap() const { return type_ == Type::MAP; }
    bool isVector() const { return type_ == Type::VECTOR; }
    bool isString() const { return type_ == Type::STRING; }

    // Numbers print without trailing zeros ("1.5", "3"); booleans as "true"/"false"; containers
    // and nothing as "".
    std::string asString() const;
    // Strings convert like atoi: leading blanks and sign, then leading digits; anything else is 0.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // Strings: "true"/"yes" (any case) or a non-zero number are true.
    bool asBool() const;
    // The contained dictionary or array; other kinds give an empty one.
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();

    // The engine's text-to-number conversions (the same rules as the accessors above).
    static int parseInt(const std::string& text);
    static double parseDouble(const std::string& text);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    void clear();
    void copyFrom(const Value& other);

    Type type_ = Type::NONE;
    bool bool_ = false;
    long long int_ = 0;
    double float_ = 0;
    std::string string_;
    std::unique_ptr<ValueMap> map_;
    std::unique_ptr<ValueVector> vector_;
};

}  // namespace engine
