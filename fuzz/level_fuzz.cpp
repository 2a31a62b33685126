// Level files: any file named as a level builds a level (reporting what it cannot read) that then
// runs a few frames without crashing.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "CNHeadlessPlay.h"
#include "CNLevelFile.h"
#include "LevelLayer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/runtime/HeadlessDriver.h"
#include "support/FuzzSupport.h"

namespace {

const std::string& levelFolder() {
    static const std::string folder = [] {
        std::string path = FuzzSupport::scratchDir() + "levels/";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml = FuzzSupport::text(data, size);
    // The reader alone, as the tools use it.
    CNLevelFile::fromDictionary(engine::PlistReader::dictionaryFromString(xml));

    FuzzSupport::resetEngine();
    engine::Random::shared()->setSeed(1);
    FuzzSupport::writeFile(levelFolder() + LevelLayer::levelFileName(0, 1), xml);
    engine::FileUtils::getInstance()->setResourceRoot(levelFolder());
    {
        engine::HeadlessDriver driver;
        LevelLayer* layer = LevelLayer::createLevel(0, 1);
        if (CNHeadlessPlay::runLevel(layer)) {
            // A throw at the middle of the level, then a second of play.
            driver.touchAt(3, engine::TouchDispatcher::Phase::BEGAN, engine::Vec2(300, 160));
            driver.touchAt(4, engine::TouchDispatcher::Phase::ENDED, engine::Vec2(300, 160));
            driver.runFrames(60);
        }
    }
    FuzzSupport::resetEngine();
    return 0;
}
