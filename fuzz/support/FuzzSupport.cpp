/*
 * Hands each fuzz target its input as a string, a place to write files and an engine emptied of
 * what the last input left behind. The scratch folder is shared: targets build their file paths on
 * it, and resetEngine points the headless game's data folder at it.
 */
#include "support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "CNHeadlessPlay.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/AnimationCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"

std::string FuzzSupport::text(const std::uint8_t* data, std::size_t size) {
    // The length is passed explicitly, so zero bytes inside the input stay in the string instead
    // of ending it.
    return std::string(reinterpret_cast<const char*>(data), size);
}

const std::string& FuzzSupport::scratchDir() {
    // Owned for the whole process, so that it goes away whatever the target wrote.
    static const engine::TemporaryFolder folder("vexmoor-fuzz");
    if (!folder.isMade()) {
        std::perror("vexmoor fuzz: cannot make a scratch folder");
        std::abort();
    }
    return folder.path();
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
    // Cleared after the director and the caches, so whatever they autorelease while emptying goes
    // in this reset too.
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
    engine::MessageBox::clear();
    CNHeadlessPlay::useDataFolder(scratchDir());
}
