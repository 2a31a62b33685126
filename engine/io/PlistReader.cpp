/*
 * Parses property-list XML with pugixml and converts the element tree into Value objects, with
 * readValue and readDict calling each other for nested containers. The file loaders take their
 * text from FileUtils, go through valueFromString and turn a top level of the wrong type into an
 * empty result. The cached loader sits on top of them and keeps parsed dictionaries in a table
 * guarded by its own mutex. Separate helpers pull numbers out of geometry strings.
 */
#include "engine/io/PlistReader.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <pugixml.hpp>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {
// Deep nesting in a hostile file must not exhaust the stack.
constexpr int kMaxDepth = 200;

Value readValue(const pugi::xml_node& node, int depth);

// A key waits until the next element that is not a key takes it. Of two keys in a row the later
// one counts, and a key used twice keeps its last value.
ValueMap readDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string name = child.name();
        if (name == "key") {
            key = child.text().get();
            haveKey = true;
            continue;
        }
        // A value without a key before it is skipped.
        if (!haveKey) continue;
        map[key] = readValue(child, depth + 1);
        haveKey = false;
    }
    return map;
}

Value readValue(const pugi::xml_node& node, int depth) {
    // The top element has depth 0 and each nested one is a level deeper, so depth 200 is still
    // read and anything below it becomes an empty Value.
    if (depth > kMaxDepth) return Value();
    std::string name = node.name();
    if (name == "dict") return Value(readDict(node, depth));
    if (name == "array") {
        ValueVector vector;
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) vector.push_back(readValue(child, depth + 1));
        return Value(std::move(vector));
    }
    if (name == "string" || name == "date" || name == "data") return Value(std::string(node.text().get()));
    if (name == "integer") {
        // Text that does not start with a number reads as 0, and a number beyond 64 bits is
        // clamped to the nearest limit.
        std::string text = node.text().get();
        // Integers beyond int keep their value as a 64-bit number.
        return Value(static_cast<long long>(std::strtoll(text.c_str(), nullptr, 10)));
    }
    if (name == "real") return Value(Value::parseDouble(node.text().get()));
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    // An unknown element still takes its place: an empty Value in an array, or the value of the
    // waiting key in a dict.
    return Value();
}

const char* skipBlank(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    return p;
}

// Reads up to `count` numbers of "{a,b}" or "{{a,b},{c,d}}", ignoring braces and blanks.
int readNumbers(const std::string& text, float* out, int count) {
    // "{{1,2},{30,40}}" with count 4 fills 1, 2, 30, 40 and returns 4. Slots beyond the returned
    // number are left untouched, so callers set them beforehand.
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        p = skipBlank(p);
        if (!*p) break;  // trailing blanks: stepping on would pass the end of the text
        if (*p == '{' || *p == '}' || *p == ',') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // No number starts here; stepping over one character keeps the loop moving, so "x5" still
        // gives 5.
        if (end == p) {
            ++p;
            continue;
        }
        out[found++] = static_cast<float>(v);
        p = end;
    }
    return found;
}
}  // namespace

Value PlistReader::valueFromString(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return Value();
    pugi::xml_node plist = doc.child("plist");
    // Without a plist wrapper, the root element itself is taken as the value.
    pugi::xml_node top = plist ? plist.first_child() : doc.document_element();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) return Value();
    return readValue(top, 0);
}

ValueMap PlistReader::dictionaryFromString(const std::string& xml) {
    Value v = valueFromString(xml);
    return v.isMap() ? v.asValueMap() : ValueMap();
}

ValueMap PlistReader::dictionaryFromFile(const std::string& fileName) {
    std::string text = FileUtils::getInstance()->getStringFromFile(fileName);
    if (text.empty()) return {};
    return dictionaryFromString(text);
}

ValueMap PlistReader::cachedDictionaryFromFile(const std::string& fileName) {
    struct Remembered {
        std::int64_t changed = 0;
        std::int64_t size = 0;
        ValueMap dictionary;
    };
    static std::mutex mutex;
    static std::unordered_map<std::string, Remembered> remembered;

    // Keyed by full path, so different names that lead to the same file share one entry.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(fileName);
    struct stat info {};
    // The plain loader takes over here and reports a missing file in the usual way.
    if (full.empty() || ::stat(full.c_str(), &info) != 0) return dictionaryFromFile(fileName);
    // Change time in nanoseconds: 2 s and 5 ns give 2000000005, so edits within one second differ
    // where the file system records fractions.
    const std::int64_t changed =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    const std::int64_t size = static_cast<std::int64_t>(info.st_size);
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = remembered.find(full);
        if (found != remembered.end() && found->second.changed == changed && found->second.size == size)
            return found->second.dictionary;
    }
    // Parsed without the lock, so two threads may both parse the same file. The time and size were
    // taken before reading: if the file changes in between, the entry carries the old stamp and
    // the next call reads it again.
    ValueMap dictionary = dictionaryFromFile(full);
    // Empty results are not remembered, so a failed read is tried again at the next call.
    if (!dictionary.empty()) {
        std::lock_guard<std::mutex> lock(mutex);
        remembered[full] = Remembered{changed, size, dictionary};
    }
    return dictionary;
}

ValueVector PlistReader::arrayFromFile(const std::string& fileName) {
    std::string text = FileUtils::getInstance()->getStringFromFile(fileName);
    if (text.empty()) return {};
    Value v = valueFromString(text);
    return v.isVector() ? v.asValueVector() : ValueVector();
}

bool PlistReader::parseVec2(const std::string& text, float& x, float& y) {
    // Missing numbers stay 0: "{5}" gives x = 5, y = 0 and false.
    float n[2] = {0, 0};
    int found = readNumbers(text, n, 2);
    x = n[0];
    y = n[1];
    return found == 2;
}

bool PlistReader::parseRect(const std::string& text, float& x, float& y, float& w, float& h) {
    float n[4] = {0, 0, 0, 0};
    int found = readNumbers(text, n, 4);
    x = n[0];
    y = n[1];
    w = n[2];
    h = n[3];
    return found == 4;
}

}  // namespace engine
