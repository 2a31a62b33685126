/*
 * Keeps one file per key in a single folder and turns those files back into bytes, text or
 * textures. Each operation derives the path from the key through fullFilePathForURL, so the folder
 * and the key alone decide which file is meant. Writes of data go through the engine's atomic
 * file, with SHAES in front when encryption is asked for, and reads go through readFile. A file
 * without bytes counts as missing to the readers.
 */
#include "supports/SHCacheManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "supports/SHAES.h"
#include "engine/io/AtomicFile.h"
#include "supports/SHMd5.h"

namespace SHSupports {

namespace {

// Cache reads must never pop up the engine's missing-file message: a missing entry is normal.
class PopupSilencer {
public:
    // The popup flag is global to the engine, so the previous value is saved and put back at the
    // end of the scope; popups that were already off stay off.
    PopupSilencer() : saved_(engine::FileUtils::getInstance()->isPopupNotify()) {
        engine::FileUtils::getInstance()->setPopupNotify(false);
    }
    ~PopupSilencer() { engine::FileUtils::getInstance()->setPopupNotify(saved_); }
    PopupSilencer(const PopupSilencer&) = delete;
    PopupSilencer& operator=(const PopupSilencer&) = delete;

private:
    bool saved_;
};

}  // namespace

std::unique_ptr<SHCacheManager> SHCacheManager::m_pInstance;

SHCacheManager* SHCacheManager::shareManager() {
    if (!m_pInstance) m_pInstance.reset(new SHCacheManager());
    return m_pInstance.get();
}

SHCacheManager::SHCacheManager() {
    setCachePath(engine::FileUtils::getInstance()->getWritablePath());
}

std::string SHCacheManager::keyForURL(const std::string& text) {
    return SHMd5::digestOfString(text);
}

std::string SHCacheManager::fullFilePathForURL(const std::string& text) const {
    return cachePath + keyForURL(text);
}

void SHCacheManager::setCachePath(const std::string& path) {
    cachePath = path;
    // Emptiness is tested first because back() needs a character. An empty path stays empty, which
    // makes the file names relative; "/data" becomes "/data/". Files already written under the
    // former folder are not moved.
    if (!cachePath.empty() && cachePath.back() != '/') cachePath.push_back('/');
}

bool SHCacheManager::writeDataForKey(const std::string& key, const void* bytes, std::size_t length) {
    // Null is accepted only together with length 0.
    if (!bytes && length > 0) return false;
    return engine::AtomicFile::writeFile(fullFilePathForURL(key), bytes, length);
}

bool SHCacheManager::writeDataForKey(const std::string& key, const std::string& text, bool encrypt) {
    if (!encrypt) return writeDataForKey(key, text.data(), text.size());
    std::string cipher = SHAES::encrypt(text, VEXMOOR_CACHE_KEY, VEXMOOR_CACHE_IV);
    // Empty text still enciphers to one 16-byte padding block, so an empty result can only mean
    // that the cipher failed.
    if (cipher.empty()) return false;
    return writeDataForKey(key, cipher.data(), cipher.size());
}

std::string SHCacheManager::readFile(const std::string& path) const {
    PopupSilencer silence;
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

std::unique_ptr<unsigned char[]> SHCacheManager::getDataForKey(const std::string& key,
                                                               std::size_t* outLength) const {
    // Set before any return, so the caller reads 0 when null comes back. The array holds just the
    // file's bytes, with no terminating zero.
    if (outLength) *outLength = 0;
    std::string bytes = readFile(fullFilePathForURL(key));
    if (bytes.empty()) return nullptr;
    std::unique_ptr<unsigned char[]> data(new unsigned char[bytes.size()]);
    std::memcpy(data.get(), bytes.data(), bytes.size());
    if (outLength) *outLength = bytes.size();
    return data;
}

// True tells that an entry was there, not that text was added: an encrypted empty string is a
// 16-byte file that deciphers to nothing.
bool SHCacheManager::getDataForKey(const std::string& key, std::string& outText, bool decrypt) const {
    std::string bytes = readFile(fullFilePathForURL(key));
    if (bytes.empty()) return false;
    if (!decrypt) {
        outText += bytes;
        return true;
    }
    // A length that is not whole blocks means a cut-off file: treat it as missing rather than
    // deciphering garbage.
    if (bytes.size() % SHAES::BLOCK_SIZE != 0) return false;
    // Only the file is deciphered: text the caller already had stays as it was.
    outText += SHAES::decrypt(bytes, VEXMOOR_CACHE_KEY, VEXMOOR_CACHE_IV);
    return true;
}

bool SHCacheManager::deleteDataForKey(const std::string& key) const {
    return ::unlink(fullFilePathForURL(key).c_str()) == 0;
}

bool SHCacheManager::isDataExistForKey(const std::string& key) const {
    return ::access(fullFilePathForURL(key).c_str(), R_OK) == 0;
}

bool SHCacheManager::isDataExpiredForKey(const std::string& key, int seconds) const {
    std::string path = fullFilePathForURL(key);
    struct stat info {};
    // A missing or unreadable file counts as expired, so callers need no separate existence check.
    if (::access(path.c_str(), R_OK) != 0 || ::stat(path.c_str(), &info) != 0) return true;
    // The fraction of a second is kept: a file modified at 100.25 with a limit of 10 is fresh up
    // to 110.25.
    double modified = static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9;
    return modified + seconds < engine::Clock::now();
}

// Reads the file and builds a new texture on each call; texture2DForURL is the one that shares
// them.
engine::Texture2D* SHCacheManager::imageForUrl(const std::string& url) const {
    std::string bytes = readFile(fullFilePathForURL(url));
    if (bytes.empty()) return nullptr;
    return engine::Texture2D::createWithImageData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

engine::Texture2D* SHCacheManager::texture2DForURL(const std::string& url) const {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    std::string key = keyForURL(url);
    // While the texture cache holds the key, the file is not read again, even if saveImageByUrl
    // has replaced it since. A failed load adds nothing, so the next call tries the file once
    // more.
    if (engine::Texture2D* cached = textures->textureForKey(key)) return cached;
    engine::Texture2D* image = imageForUrl(url);
    if (!image) return nullptr;
    textures->addTexture(key, image);
    return image;
}

bool SHCacheManager::saveImageByUrl(engine::Texture2D* image, const std::string& url) const {
    return image && image->saveToFile(fullFilePathForURL(url));
}

}  // namespace SHSupports
