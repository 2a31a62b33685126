// A width and height in points.
#pragma once

namespace engine {

// A plain pair with component-wise arithmetic that returns new values. Nothing is clamped, so
// subtraction can give negative sizes, and equality compares the floats exactly, so sizes reached
// by different arithmetic may differ.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

inline const Size Size::ZERO{0, 0};

}  // namespace engine
