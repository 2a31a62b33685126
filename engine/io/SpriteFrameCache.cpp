/*
 * Builds SpriteFrame objects from sprite-sheet plists and keeps them by name. The sheet loaders
 * differ in how they come by the texture, and each ends in addFrames, which parses the frames and
 * then records the sheet as loaded. Nothing here is locked, so calls from several threads must not
 * overlap.
 */
#include "engine/io/SpriteFrameCache.h"

#include "engine/core/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {
// Keeps the slash, so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives "".
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string valueText(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? "" : it->second.asString();
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Sheets are known by the name as passed in, so the same file under another spelling is loaded
    // anew.
    if (loadedSheets_.count(plist)) return true;
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    ValueMap dict = PlistReader::dictionaryFromFile(plist);
    if (dict.empty()) return false;
    auto meta = dict.find("metadata");
    std::string textureName;
    if (meta != dict.end()) textureName = valueText(meta->second.asValueMap(), "textureFileName");
    // "/g/hero.plist" becomes "/g/hero.png"; a path without that ending just gets ".png" added.
    // The length test is needed because for a path of 5 characters size() - 6 wraps round to the
    // value rfind returns for no match.
    if (textureName.empty()) {
        // No name given: the picture of the same name next to the sheet.
        textureName =
            full.substr(0,
                        full.size() - (full.size() >= 6 && full.rfind(".plist") == full.size() - 6 ? 6 : 0)) +
            ".png";
    } else {
        textureName = directoryOf(full) + textureName;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) return false;
    return addFrames(plist, full, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    if (loadedSheets_.count(plist)) return true;
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFileName);
    if (!texture) return false;
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (loadedSheets_.count(plist)) return true;
    if (!texture) return false;
    return addFrames(plist, FileUtils::getInstance()->fullPathForFilename(plist), texture);
}

bool SpriteFrameCache::addFrames(const std::string& plistKey, const std::string& plistPath,
                                 Texture2D* texture) {
    ValueMap dict = PlistReader::dictionaryFromFile(plistPath.empty() ? plistKey : plistPath);
    auto frames = dict.find("frames");
    if (frames == dict.end() || !frames->second.isMap()) return false;
    for (const auto& [name, value] : frames->second.asValueMap()) {
        const ValueMap& f = value.asValueMap();
        float x, y, w, h, ox = 0, oy = 0, sw = 0, sh = 0;
        // A frame with an unreadable or negative rectangle is left out, while the rest of the
        // sheet still loads.
        if (!PlistReader::parseRect(valueText(f, "frame"), x, y, w, h) || w < 0 || h < 0) continue;
        PlistReader::parseVec2(valueText(f, "offset"), ox, oy);
        // Without a usable source size the frame's own width and height serve, as if nothing had
        // been trimmed.
        if (!PlistReader::parseVec2(valueText(f, "sourceSize"), sw, sh) || sw <= 0 || sh <= 0) {
            sw = w;
            sh = h;
        }
        auto rotated = f.find("rotated");
        bool isRotated = rotated != f.end() && rotated->second.asBool();
        SpriteFrame* frame =
            SpriteFrame::create(texture, Rect(x, y, w, h), isRotated, Vec2(ox, oy), Size(sw, sh));
        // A frame already stored under this name is replaced, even one from another sheet.
        frames_[name] = frame;
    }
    // Marked only once the frames have been read, so a sheet that failed can be tried again.
    loadedSheets_.insert(plistKey);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The caller gets a bare pointer; the map's own reference ends when the entry is removed or
    // replaced.
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet stays marked as loaded, so adding it again does not bring this frame back;
    // removeSpriteFrames clears both.
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
}

}  // namespace engine
