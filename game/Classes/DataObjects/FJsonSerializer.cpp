#include "FJsonSerializer.h"

#include "CJsonSerializer.h"
#include "supports/SHCacheManager.h"

bool FJsonSerializer::serialize(const IJsonSerializable* record, const std::string& name) {
    // Without a record there is nothing to save; writing "null" would wipe the saved one.
    if (!record) return false;
    Json::FastWriter writer;
    std::string text = writer.write(CJsonSerializer::serialize(record));
    if (text.empty()) return false;
    return SHSupports::SHCacheManager::shareManager()->writeDataForKey(name, text, true);
}

bool FJsonSerializer::deserialize(IJsonSerializable* record, const std::string& name) {
    std::string text;
    if (!SHSupports::SHCacheManager::shareManager()->getDataForKey(name, text, true)) return false;
    return CJsonSerializer::deserialize(record, text);
}
