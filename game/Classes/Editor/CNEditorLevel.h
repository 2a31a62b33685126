// A level as the editor holds it: the level file's elements in file order (the order decides what
// is created, drawn and thrown first), each with its code text, design-point position and angle.
// It reads a level file with the checks the game's loader makes, telling in one line what is
// wrong instead of guessing, and writes exactly the text the shipped levels are stored in, so a
// level opened and saved again keeps every byte.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CNEditorLevel {
public:
    struct Element {
        std::string id;  // the element code, 2 to 5 decimal digits
        int px = 0;      // design points from the playfield's lower-left corner
        int py = 0;
        int angle = 0;  // degrees, clockwise as drawn

        int type() const;
        bool isWeapon() const { return type() == 2; }
        bool operator==(const Element& other) const {
            return id == other.id && px == other.px && py == other.py && angle == other.angle;
        }
        bool operator!=(const Element& other) const { return !(*this == other); }
    };

    // The weapon bar shows five weapons; the editor's list adds no more (shipped levels that hold
    // more open and save unchanged).
    static constexpr std::size_t kMaxWeapons = 5;
    // A level file is a few kilobytes; anything far larger is not one.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // False with a one-line reason when the text is no level the game could play.
    bool parse(const std::string& text, std::string* error);
    std::string toText() const;
    bool load(const std::string& path, std::string* error);
    // Written under a temporary name and renamed over `path`, so a failed save loses nothing.
    bool save(const std::string& path, std::string* error) const;

    std::vector<Element>& elements() { return elements_; }
    const std::vector<Element>& elements() const { return elements_; }
    std::size_t weaponCount() const;
    bool hasCharacter() const;
    // The weapon kinds (0 dart, 1 triple dart, 2 bomb, 3 stab) in throwing order.
    std::vector<int> weaponKinds() const;
    // Replaces the weapon entries with `kinds`, keeping every other element
    // where it stands; new weapons go where the first old one was, or at the end.
    void setWeaponKinds(const std::vector<int>& kinds);

    bool operator==(const CNEditorLevel& other) const { return elements_ == other.elements_; }
    bool operator!=(const CNEditorLevel& other) const { return !(*this == other); }

private:
    std::vector<Element> elements_;
};
