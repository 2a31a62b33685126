/*
 * Maps full paths, or keys the caller chooses, to retained textures. addImage stores under the
 * resolved path, so different names for one file share a texture, while addTexture stores under
 * the key exactly as given; lookups and removals by name therefore try both forms.
 */
#include "engine/io/TextureCache.h"

#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

std::string TextureCache::keyFor(const std::string& fileName) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(fileName);
    return full.empty() ? fileName : full;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(fileName);
    if (full.empty()) {
        // Reading reports the missing file the same way every other read does.
        files->getDataFromFile(fileName);
        return nullptr;
    }
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second.get();
    Texture2D* texture = Texture2D::createWithImageFile(full);
    // A failed decode is not remembered, so the next call tries the file again.
    if (!texture) return nullptr;
    textures_[full] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) textures_[key] = texture;
}

Texture2D* TextureCache::textureForKey(const std::string& fileName) const {
    auto it = textures_.find(keyFor(fileName));
    // Finds a texture added under a plain key even when that name also resolves to a file.
    if (it == textures_.end()) it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    // One texture may sit under several keys, so the search goes through the whole map.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    textures_.erase(keyFor(fileName));
    textures_.erase(fileName);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

std::size_t TextureCache::reloadAllTextures() {
    std::size_t reloaded = 0;
    for (auto& [key, texture] : textures_) {
        // A copy, since getPath returns a reference to the member that initWithImageFile assigns.
        const std::string path = texture->getPath();
        if (!path.empty() && texture->initWithImageFile(path)) ++reloaded;
    }
    return reloaded;
}

}  // namespace engine
