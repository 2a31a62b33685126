/*
 * Implements a tagged value: type_ says which field is meaningful, and the conversion methods
 * switch on it. Scalars and text sit directly in the object, while dictionaries and arrays are
 * heap-allocated and owned, so copying a value copies its whole tree. map_ is set only while the
 * type is MAP, and vector_ only while it is VECTOR; constructors, assignments and clear() keep it
 * so. Reading never changes the value, but the non-const container accessors may convert it.
 */
#include "engine/core/Value.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

namespace {
// The const container accessors return references to these shared empties when there is nothing to
// refer to.
const ValueMap kEmptyMap;
const ValueVector kEmptyVector;

std::string formatNumber(double v) {
    // NaN is unequal to itself, so the loop below could never accept a text for it.
    if (std::isnan(v)) return "nan";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // Shortest text that reads back as the same float keeps "1.5" from printing as 1.5000000001.
    for (int precision = 1; precision <= 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        // For 1.5, one digit gives "2", which reads back as 2 and is rejected; two digits give
        // "1.5", which matches.
        if (std::strtod(shorter, nullptr) == v) return shorter;
    }
    return buffer;
}
}  // namespace

Value::Value() = default;
Value::Value(int v) : type_(Type::INTEGER), int_(v) {}
Value::Value(long long v) : type_(Type::INTEGER), int_(v) {}
// Unsigned values beyond the signed range saturate rather than wrap.
Value::Value(unsigned long v) : Value(static_cast<unsigned long long>(v)) {}
Value::Value(unsigned long long v)
    : type_(Type::INTEGER),
      int_(v > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(v)) {}
Value::Value(float v) : type_(Type::FLOAT), float_(v) {}
Value::Value(double v) : type_(Type::FLOAT), float_(v) {}
Value::Value(bool v) : type_(Type::BOOLEAN), bool_(v) {}
// Building a std::string from a null pointer is undefined, so null becomes the empty string.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueVector v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const Value& other) {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      float_(other.float_),
      string_(std::move(other.string_)),
      map_(std::move(other.map_)),
      vector_(std::move(other.vector_)) {
    // The source has lost its container, so it must stop claiming to be a MAP or VECTOR; otherwise
    // its non-const accessor would dereference a null pointer.
    other.type_ = Type::NONE;
}
Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before this value changes, so an element of its own dictionary or
        // array can be assigned to it, and a failed allocation leaves the old content intact.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}
Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        bool_ = other.bool_;
        int_ = other.int_;
        float_ = other.float_;
        string_ = std::move(other.string_);
        map_ = std::move(other.map_);
        vector_ = std::move(other.vector_);
        other.type_ = Type::NONE;
    }
    return *this;
}
Value::~Value() = default;

void Value::clear() {
    // The scalar fields keep their old contents, which no accessor reads once the type is NONE.
    type_ = Type::NONE;
    string_.clear();
    map_.reset();
    vector_.reset();
}

void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    float_ = other.float_;
    string_ = other.string_;
    // Copying the map copies each nested Value through this same method, so the two trees share
    // nothing.
    map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
    vector_ = other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr;
}

int Value::parseInt(const std::string& text) {
    // atoi's rules without its undefined behaviour on overflow: saturate instead.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // Takes at most one sign: "-42abc" gives -42, while "-+5" stops at the plus and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // Stopping here keeps long digit runs from overflowing v. The bound is one above INT_MAX
        // so that "-2147483648" still reaches INT_MIN exactly.
        if (v > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double Value::parseDouble(const std::string& text) {
    // atof's rules: the longest leading number, 0 when there is none.
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) return 0;
    return v;
}

std::string Value::asString() const {
    switch (type_) {
        case Type::STRING:
            return string_;
        case Type::INTEGER:
            return std::to_string(int_);
        case Type::FLOAT:
            return formatNumber(float_);
        case Type::BOOLEAN:
            return bool_ ? "true" : "false";
        default:
            return "";
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::STRING:
            return parseInt(string_);
        case Type::INTEGER:
            if (int_ > INT_MAX) return INT_MAX;
            if (int_ < INT_MIN) return INT_MIN;
            return static_cast<int>(int_);
        case Type::FLOAT:
            // True only for NaN. It and the two range checks must precede the cast, which is
            // undefined for values an int cannot hold; the cast itself truncates towards zero, so
            // -2.7 gives -2.
            if (!(float_ == float_)) return 0;
            if (float_ >= 2147483647.0) return INT_MAX;
            if (float_ <= -2147483648.0) return INT_MIN;
            return static_cast<int>(float_);
        case Type::BOOLEAN:
            return bool_ ? 1 : 0;
        default:
            return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (type_) {
        case Type::STRING:
            return parseDouble(string_);
        case Type::INTEGER:
            return static_cast<double>(int_);
        case Type::FLOAT:
            return float_;
        case Type::BOOLEAN:
            return bool_ ? 1 : 0;
        default:
            return 0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::STRING: {
            std::string lower;
            for (char ch : string_) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (lower == "true" || lower == "yes") return true;
            // Other text counts as a number: "0.5" is true, while "no" and the empty string read
            // as 0 and are false.
            return parseDouble(string_) != 0;
        }
        case Type::INTEGER:
            return int_ != 0;
        case Type::FLOAT:
            return float_ != 0;
        case Type::BOOLEAN:
            return bool_;
        default:
            return false;
    }
}

const ValueMap& Value::asValueMap() const {
    return map_ ? *map_ : kEmptyMap;
}

ValueMap& Value::asValueMap() {
    // A non-dictionary becomes an empty dictionary so callers can fill it in place.
    if (type_ != Type::MAP) {
        // Whatever the value held before is lost, so check isMap() first if it matters.
        clear();
        type_ = Type::MAP;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

const ValueVector& Value::asValueVector() const {
    return vector_ ? *vector_ : kEmptyVector;
}

ValueVector& Value::asValueVector() {
    // Converts in place just as the dictionary accessor does, discarding content of another kind.
    if (type_ != Type::VECTOR) {
        clear();
        type_ = Type::VECTOR;
        vector_ = std::make_unique<ValueVector>();
    }
    return *vector_;
}

bool Value::operator==(const Value& other) const {
    // Kinds are never converted for comparison, so integer 1 and real 1.0 differ.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::STRING:
            return string_ == other.string_;
        case Type::INTEGER:
            return int_ == other.int_;
        case Type::FLOAT:
            return float_ == other.float_;
        case Type::BOOLEAN:
            return bool_ == other.bool_;
        case Type::MAP:
            // Both sides are dictionaries here, so this compares keys and values, recursing into
            // nested containers.
            return asValueMap() == other.asValueMap();
        case Type::VECTOR:
            return asValueVector() == other.asValueVector();
    }
    return false;
}

}  // namespace engine
