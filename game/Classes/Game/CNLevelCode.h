// The "id" of a level-file element: the first two characters give the element type as a number,
// each further character one digit. Level files are outside input, so the code remembers which
// digits were missing or were no digit at all; the loader and the factories decide what that means.
#pragma once

#include <string>

class CNLevelCode {
public:
    enum Type {
        TERRAIN = 0,
        ROLE = 1,
        WEAPON = 2,
        BARRIER = 3,
        ROTARY_BOARD = 4,
        COMPANION = 5,
        ENEMY = 6,
        EXPLOSIVE = 7,
        BACK_FLAG = 8,
        GUN = 9,
    };
    // What a digit reads as when its character is not 0..9; outside every table.
    static constexpr int NOT_A_DIGIT = -1;

    static CNLevelCode parse(const std::string& id);

    // The element type (the two leading characters with the engine's text-to-number rule).
    int type() const { return type_; }
    bool isKnownType() const { return type_ >= TERRAIN && type_ <= GUN; }
    std::size_t length() const { return length_; }
    // Digit n (2, 3 or 4 as the format names them): 0..9, NOT_A_DIGIT, or 0 when the code is too
    // short to hold it.
    int digit(int n) const;
    // The same, but 0 for a character that is not a digit (for values without a table).
    int digitOrZero(int n) const;
    bool hasDigit(int n) const { return n >= 2 && n <= 4 && static_cast<std::size_t>(n) < length_; }

private:
    int type_ = 0;
    std::size_t length_ = 0;
    int digits_[3] = {0, 0, 0};
};
