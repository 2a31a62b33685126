#include "support/FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/AnimationCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "supports/SHCacheManager.h"

namespace {

// Owns the scratch folder so that it goes away with the process, whatever the target wrote.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmoor-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("vexmoor fuzz: cannot make a scratch folder");
            std::abort();
        }
        path = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

std::string FuzzSupport::text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

const std::string& FuzzSupport::scratchDir() {
    static ScratchFolder folder;
    return folder.path;
}

void FuzzSupport::writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

void FuzzSupport::resetEngine() {
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AnimationCache::getInstance()->removeAll();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    files->setPopupNotify(false);
    files->setWritablePath(scratchDir());
    engine::UserDefault::getInstance()->resetForTests();
    engine::MessageBox::clear();
    SHSupports::SHCacheManager::shareManager()->setCachePath(scratchDir());
}
