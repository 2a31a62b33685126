/*
 * Turns the level dictionary into entries in the order of its "element" array. An empty root and a
 * missing or wrongly typed array are recorded separately, so a caller can tell the two apart.
 */
#include "CNLevelFile.h"

#include <cmath>

#include "CNCommon.h"
#include "engine/io/PlistReader.h"
#include "supports/SHPlatform.h"

CNLevelFile CNLevelFile::read(const std::string& fileName) {
    return fromDictionary(engine::PlistReader::dictionaryFromFile(fileName));
}

CNLevelFile CNLevelFile::fromDictionary(const engine::ValueMap& root) {
    CNLevelFile file;
    file.empty = root.empty();
    auto found = root.find("element");
    if (found == root.end() || !found->second.isVector()) return file;
    file.elementsFound = true;
    for (const engine::Value& value : found->second.asValueVector()) file.entries.push_back(readEntry(value));
    return file;
}

CNLevelFile::Entry CNLevelFile::readEntry(const engine::Value& value) {
    Entry entry;
    // A blank entry still takes its place in the list. Callers must check hasCode, since the
    // default code's type 0 is also TERRAIN.
    if (!value.isMap()) return entry;
    const engine::ValueMap& map = value.asValueMap();
    auto text = [&map](const char* key) {
        auto it = map.find(key);
        return it == map.end() ? engine::Value() : it->second;
    };
    const std::string id = text("id").asString();
    entry.hasCode = !id.empty();
    entry.code = CNLevelCode::parse(id);
    const SHPlatform* platform = SHPlatform::sharedPlatform();
    // Whole points, as the elements are laid out on the design screen.
    entry.position = engine::Vec2(
        std::trunc(platform->getUIValue(static_cast<float>(text("px").asInt())) + CN_STD_SCREEN_POSX),
        std::trunc(platform->getUIValue(static_cast<float>(text("py").asInt())) + CN_STD_SCREEN_POSY));
    entry.angle = text("angle").asInt();
    return entry;
}
