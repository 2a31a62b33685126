/*
 * Reads a property list into an ordered vector of elements, writes that vector back as text, and
 * edits the weapon entries inside it. load gathers the bytes and hands them to parse, which fills
 * a separate list and replaces elements_ only once the whole text has passed, so a refused level
 * leaves the previous one in place. save passes the text from toText to an atomic file write. The
 * weapon methods work on the same vector, where the order of the weapon entries is the throwing
 * order.
 */
#include "CNEditorLevel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CNEditorCatalog.h"
#include "engine/core/Value.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PlistReader.h"

namespace {

// Positions and angles far outside the screen are typing slips, not levels.
constexpr long kLimit = 100000;

// Takes only a string value holding decimal digits with an optional leading minus: "-12" passes,
// while "+5", "1.5", " 7" and a lone "-" are refused. `out` is written only on success.
bool readWhole(const engine::Value& value, int& out) {
    if (!value.isString()) return false;
    const std::string& text = value.asString();
    // With at most 8 characters the number stays below 100 million, so strtol cannot overflow even
    // where long has 32 bits.
    if (text.empty() || text.size() > 8) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!(c >= '0' && c <= '9') && !(i == 0 && c == '-' && text.size() > 1)) return false;
    }
    const long number = std::strtol(text.c_str(), nullptr, 10);
    if (number < -kLimit || number > kLimit) return false;
    out = static_cast<int>(number);
    return true;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

// The first two digits are the type: "021" gives 0 * 10 + 2 = 2, a weapon. A shorter id gives -1,
// which matches no type.
int CNEditorLevel::Element::type() const {
    if (id.size() < 2) return -1;
    return (id[0] - '0') * 10 + (id[1] - '0');
}

bool CNEditorLevel::parse(const std::string& text, std::string* error) {
    if (text.size() > kMaxFileBytes) {
        setError(error, "the file is too large to be a level");
        return false;
    }
    const engine::Value root = engine::PlistReader::valueFromString(text);
    if (!root.isMap()) {
        setError(error, "the file is no property list of a level");
        return false;
    }
    const engine::ValueMap& map = root.asValueMap();
    auto found = map.find("element");
    if (found == map.end() || !found->second.isVector()) {
        setError(error, "the file has no \"element\" list");
        return false;
    }
    std::vector<Element> read;
    int index = 0;
    for (const engine::Value& value : found->second.asValueVector()) {
        // Counted from 1, so the first entry is reported as "element 1".
        ++index;
        const std::string where = "element " + std::to_string(index) + ": ";
        if (!value.isMap()) {
            setError(error, where + "not a dictionary");
            return false;
        }
        const engine::ValueMap& entry = value.asValueMap();
        // A missing key comes back as a default Value, so missing and mistyped fields go through
        // the same checks below.
        auto field = [&entry](const char* key) {
            auto it = entry.find(key);
            return it == entry.end() ? engine::Value() : it->second;
        };
        Element element;
        const engine::Value id = field("id");
        element.id = id.isString() ? id.asString() : std::string();
        if (!CNEditorCatalog::isKnownCode(element.id)) {
            setError(error, where + "\"" + element.id.substr(0, 8) + "\" is no element code");
            return false;
        }
        // keys and targets pair up by position, so a change to one needs the same change in the
        // other.
        static const char* const keys[] = {"px", "py", "angle"};
        int* targets[] = {&element.px, &element.py, &element.angle};
        for (int k = 0; k < 3; ++k) {
            if (!readWhole(field(keys[k]), *targets[k])) {
                setError(error, where + "\"" + keys[k] + "\" is not a whole number");
                return false;
            }
        }
        read.push_back(element);
    }
    elements_ = std::move(read);
    return true;
}

std::string CNEditorLevel::toText() const {
    // The bytes tools/levelgen writes: tabs, one key and one value a line, a final newline.
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>element</key>\n\t<array>\n";
    for (const Element& e : elements_) {
        // The id goes out without XML escaping, which relies on it being a plain digit code.
        out += "\t\t<dict>\n\t\t\t<key>id</key>\n\t\t\t<string>" + e.id + "</string>\n";
        out += "\t\t\t<key>px</key>\n\t\t\t<string>" + std::to_string(e.px) + "</string>\n";
        out += "\t\t\t<key>py</key>\n\t\t\t<string>" + std::to_string(e.py) + "</string>\n";
        out +=
            "\t\t\t<key>angle</key>\n\t\t\t<string>" + std::to_string(e.angle) + "</string>\n\t\t</dict>\n";
    }
    out += "\t</array>\n</dict>\n</plist>\n";
    return out;
}

bool CNEditorLevel::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, path + ": cannot be read");
        return false;
    }
    std::string text;
    char buffer[4096];
    // The last block usually falls short and puts the stream in a failed state, yet its bytes
    // count: a 5000-byte file comes as 4096 and then 904, and the gcount test keeps those 904.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Stopping just past the limit bounds the memory used, and parse then refuses the text by
        // the same size test.
        if (text.size() > kMaxFileBytes) break;
    }
    std::string why;
    if (!parse(text, &why)) {
        setError(error, path + ": " + why);
        return false;
    }
    return true;
}

bool CNEditorLevel::save(const std::string& path, std::string* error) const {
    const std::string text = toText();
    if (!engine::AtomicFile::writeFile(path, text.data(), text.size())) {
        setError(error, path + ": cannot be written");
        return false;
    }
    return true;
}

std::size_t CNEditorLevel::weaponCount() const {
    std::size_t count = 0;
    for (const Element& e : elements_) count += e.isWeapon() ? 1 : 0;
    return count;
}

bool CNEditorLevel::hasCharacter() const {
    for (const Element& e : elements_)
        if (e.type() == 1) return true;
    return false;
}

std::vector<int> CNEditorLevel::weaponKinds() const {
    std::vector<int> kinds;
    // The third digit is the kind, so "023" gives 3. isWeapon looks at two digits only, so this
    // relies on weapon codes having a third.
    for (const Element& e : elements_)
        if (e.isWeapon()) kinds.push_back(e.id[2] - '0');
    return kinds;
}

// Sorts the elements into kept ones and old weapons, then inserts the new weapons as one block.
// With ids 01, 021, 05, 023 and kinds {2}, `at` becomes 1, kept is 01, 05, and the result is 01,
// 022, 05.
void CNEditorLevel::setWeaponKinds(const std::vector<int>& kinds) {
    // The full size stands for "no weapon met yet". It cannot be mistaken for a real place, since
    // kept is shorter than elements_ whenever a weapon is reached.
    std::size_t at = elements_.size();
    std::vector<Element> kept;
    for (const Element& e : elements_) {
        if (e.isWeapon()) {
            if (at == elements_.size()) at = kept.size();
            continue;
        }
        kept.push_back(e);
    }
    if (at > kept.size()) at = kept.size();
    std::vector<Element> weapons;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        Element weapon;
        // A kind outside 0 to 3 becomes 0. New entries start at position 0, 0 and angle 0; nothing
        // is carried over from the old ones.
        weapon.id = "02" + std::to_string(kinds[i] < 0 || kinds[i] > 3 ? 0 : kinds[i]);
        weapons.push_back(weapon);
    }
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), weapons.begin(), weapons.end());
    elements_ = std::move(kept);
}
