// Textures of image files, loaded once and kept (retained) until removed.
#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/io/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of the file (found through FileUtils); null when missing or undecodable.
    Texture2D* addImage(const std::string& fileName);
    // Keeps a texture under a key (e.g. a generated picture).
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* textureForKey(const std::string& fileName) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& fileName);
    void removeAllTextures();
    // Reads every texture that came from a file again (its pixels and version change, so every
    // painter uploads it anew); a file that can no longer be read keeps the pixels it had.
    // Returns how many were read again.
    std::size_t reloadAllTextures();
    void removeAll() { removeAllTextures(); }
    std::size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& fileName) const;

    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
