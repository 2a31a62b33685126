// Files in the game's data folder named by the MD5 of a key (a URL or a data name): the HTTP
// response cache, the encrypted JSON records and downloaded pictures. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace SHSupports {

class SHCacheManager {
public:
    static SHCacheManager* shareManager();

    // MD5 of the key in lowercase hex: the file name, without extension or folders.
    static std::string keyForURL(const std::string& text);
    std::string fullFilePathForURL(const std::string& text) const;

    // The folder prefix of every cache file, with its trailing separator (one is added when
    // missing).
    void setCachePath(const std::string& path);
    const std::string& getCachePath() const { return cachePath; }

    // True when the file was replaced and holds all `length` bytes. The file is written under a
    // temporary name and renamed, so a crash never leaves a half-written entry.
    bool writeDataForKey(const std::string& key, const void* bytes, std::size_t length);
    // With `encrypt`, stores the text enciphered with the cache key and IV.
    bool writeDataForKey(const std::string& key, const std::string& text, bool encrypt);

    // The file's bytes, or null when it is missing or empty.
    std::unique_ptr<unsigned char[]> getDataForKey(const std::string& key, std::size_t* outLength) const;
    // Appends the file's bytes (with `decrypt`, the file deciphered) to outText; false when the file is
    // missing or empty, or, with `decrypt`, not made of whole cipher blocks (a truncated file).
    bool getDataForKey(const std::string& key, std::string& outText, bool decrypt) const;

    bool deleteDataForKey(const std::string& key) const;
    bool isDataExistForKey(const std::string& key) const;
    // True when the file is missing or its modification time + seconds is earlier than now
    // (engine::Clock): an entry is fresh up to and including exactly `seconds` after writing.
    bool isDataExpiredForKey(const std::string& key, int seconds) const;

    // The picture stored for the URL (autoreleased), or null when missing, empty or not a picture.
    engine::Texture2D* imageForUrl(const std::string& url) const;
    // The picture of the URL in the engine's texture cache, keyed by keyForURL(url); loaded from
    // the cache file on first use.
    engine::Texture2D* texture2DForURL(const std::string& url) const;
    // Stores a picture as the cache file of the URL (PNG, replaced atomically).
    bool saveImageByUrl(engine::Texture2D* image, const std::string& url) const;

private:
    SHCacheManager();
    std::string readFile(const std::string& path) const;

    static std::unique_ptr<SHCacheManager> m_pInstance;
    std::string cachePath;
};

}  // namespace SHSupports
