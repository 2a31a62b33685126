// The protected user-defaults store: any stored text, and any store file, reads as a value or as
// absent; a value written through the store reads back unchanged, also after a flush and restart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/io/UserDefault.h"
#include "supports/SHUserDefault.h"
#include "support/FuzzSupport.h"

namespace {

const char* const kKey = "fuzzed";

void readEveryType(SHSupports::SHUserDefault& store, const std::string& key) {
    (void)store.getStringForKey(key, "fallback");
    (void)store.getIntegerForKey(key, 7);
    (void)store.getDoubleForKey(key, 7);
    (void)store.getFloatForKey(key, 7);
    (void)store.getBoolForKey(key, true);
}

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): the texts a JSON
// writer carries unchanged.
bool isUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned long code = 0;
        if (c < 0x80) {
            length = 1;
            code = c;
        } else if ((c >> 5) == 6) {
            length = 2;
            code = c & 0x1f;
        } else if ((c >> 4) == 14) {
            length = 3;
            code = c & 0x0f;
        } else if ((c >> 3) == 30) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return false;
            code = (code << 6) | (next & 0x3f);
        }
        static const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    const std::string text = FuzzSupport::text(data + 1, size - 1);
    FuzzSupport::resetEngine();
    engine::UserDefault* engineStore = engine::UserDefault::getInstance();
    SHSupports::SHUserDefault store("fuzz-salt");

    if (mode == 0) {
        // Whatever sits under a key, as a hand-edited or damaged store would have it.
        engineStore->setStringForKey(kKey, text);
        readEveryType(store, kKey);
    } else if (mode == 1) {
        // A whole store file of unknown content.
        const std::string path = FuzzSupport::scratchDir() + engine::UserDefault::FILE_NAME;
        FuzzSupport::writeFile(path, text);
        engineStore->setFilePath(path);
        readEveryType(store, kKey);
        readEveryType(store, "");
    } else {
        // What the game writes, it reads back: in memory and after a flush and a restart.
        store.setStringForKey(kKey, text);
        if (isUtf8(text) && store.getStringForKey(kKey) != text) std::abort();
        store.flush();
        engineStore->resetForTests();
        if (isUtf8(text) && store.getStringForKey(kKey) != text) std::abort();
    }
    return 0;
}
