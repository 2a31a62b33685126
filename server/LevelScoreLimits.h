#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace gameserver {

// The highest score each level can give, read from the game's level files: 3000 per enemy, 2000
// per caged companion and 1000 per weapon (as if every weapon were left over).
class LevelScoreLimits {
public:
    // Reads every "level%d%02d.plist" of the folder, keyed by the level number the game sends
    // ((stage + 1) * 1000 + level + 1). Nothing (and a one-line reason) when the folder holds no
    // readable level.
    static std::optional<std::map<uint32_t, uint32_t>> load(const std::string& folder, std::string& error);
    // The maximum of one level file's text; nothing when it is not a level file.
    static std::optional<uint32_t> maximumOf(const std::string& plistText);
};

}  // namespace gameserver
