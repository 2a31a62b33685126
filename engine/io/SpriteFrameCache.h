// Sprite frames by name, mostly from sprite-sheet plists: a dict "frames" (name -> dict with
// "frame" = "{{x,y},{w,h}}", "offset" = "{x,y}", "rotated", "sourceSize" = "{w,h}") and "metadata"
// (with "textureFileName", the picture next to the plist).
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/io/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of the sheet; false when the plist or its texture cannot be read. A
    // sheet already loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no such frame.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    SpriteFrame* getSpriteFrameByName(const std::string& name) const { return spriteFrameByName(name); }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    void removeAll() { removeSpriteFrames(); }
    std::size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addFrames(const std::string& plistKey, const std::string& plistPath, Texture2D* texture);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> loadedSheets_;
};

}  // namespace engine
