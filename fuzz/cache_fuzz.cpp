// Encrypted cache files: any file decrypts to something or nothing, an encrypted text decrypts
// back to itself, and any "game.json" (as cipher or as the JSON inside) loads as a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BKDataGame.h"
#include "BuildSettings.h"
#include "CJsonSerializer.h"
#include "supports/SHAES.h"
#include "supports/SHCacheManager.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = FuzzSupport::text(data, size);
    using SHSupports::SHAES;

    (void)SHAES::decrypt(bytes, VEXMOOR_CACHE_KEY, VEXMOOR_CACHE_IV);
    const std::string cipher = SHAES::encrypt(bytes, VEXMOOR_CACHE_KEY, VEXMOOR_CACHE_IV);
    if (cipher.size() <= bytes.size() || cipher.size() > bytes.size() + SHAES::BLOCK_SIZE) std::abort();
    if (SHAES::decrypt(cipher, VEXMOOR_CACHE_KEY, VEXMOOR_CACHE_IV) != bytes) std::abort();

    // The record from the JSON text itself.
    BKDataGame record;
    CJsonSerializer::deserialize(&record, bytes);

    // The saved record from a damaged file, and from a well-enciphered file of any text.
    FuzzSupport::resetEngine();
    SHSupports::SHCacheManager* cache = SHSupports::SHCacheManager::shareManager();
    cache->writeDataForKey("game.json", bytes.data(), bytes.size());
    BKDataGame::load();
    std::string plain;
    cache->getDataForKey("game.json", plain, true);
    cache->writeDataForKey("game.json", bytes, true);
    BKDataGame loaded = BKDataGame::load();
    // The loader keeps its fields in their ranges whatever the file said.
    if (loaded.roles.empty() || loaded.motos.empty()) std::abort();
    return 0;
}
