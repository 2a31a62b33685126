// XML property lists: any text reads as a value tree (or nothing) and every value converts.
#include <cstddef>
#include <cstdint>

#include "engine/core/Value.h"
#include "engine/io/PlistReader.h"
#include "support/FuzzSupport.h"

namespace {

// Touches every conversion the loaders use, all the way down.
void walk(const engine::Value& value, int depth) {
    (void)value.asString();
    (void)value.asInt();
    (void)value.asFloat();
    (void)value.asDouble();
    (void)value.asBool();
    if (depth > 64) return;
    if (value.isMap()) {
        for (const auto& entry : value.asValueMap()) walk(entry.second, depth + 1);
    } else if (value.isVector()) {
        for (const auto& item : value.asValueVector()) walk(item, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml = FuzzSupport::text(data, size);
    walk(engine::PlistReader::valueFromString(xml), 0);
    engine::PlistReader::dictionaryFromString(xml);

    // The geometry strings of sprite sheets come from the same files.
    float x = 0, y = 0, w = 0, h = 0;
    engine::PlistReader::parseVec2(xml, x, y);
    engine::PlistReader::parseRect(xml, x, y, w, h);
    return 0;
}
