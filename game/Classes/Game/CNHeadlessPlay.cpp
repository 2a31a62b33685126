/*
 * Prepares the engine for a level that runs without a window and starts that level. The two folder
 * calls come first, because the animations loaded by startRepeatablePlay are read from the
 * resources then in use; runLevel comes last. The settings are held by the engine's shared
 * objects, so they stay in force for later plays too.
 */
#include "CNHeadlessPlay.h"

#include "CNCommon.h"
#include "GameApp.h"
#include "LevelLayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/scene/Scene.h"
#include "supports/SHCacheManager.h"

void CNHeadlessPlay::useDataFolder(const std::string& dataDir) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dataDir);
    files->setPopupNotify(false);
    // Comes after the writable path is set, so that the store is read afresh from the new folder.
    engine::UserDefault::getInstance()->resetForTests();
    SHSupports::SHCacheManager::shareManager()->setCachePath(files->getWritablePath());
}

void CNHeadlessPlay::useResources(const std::string& root) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setResourceDirectory("iphone");
}

void CNHeadlessPlay::startRepeatablePlay(std::uint64_t seed) {
    engine::Clock::setNow(START_TIME);
    engine::Random::shared()->setSeed(seed);
    CNLoadAnimation(g_ninja0_ani);
    CNLoadAnimation(g_ninja1_ani);
    CNLoadAnimation(g_ninja2_ani);
    CNLoadAnimation(g_animations);
    // Cleared last, so that boxes raised while the animations load are dropped too.
    engine::MessageBox::clear();
}

engine::Scene* CNHeadlessPlay::runLevel(LevelLayer* layer) {
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer, 0, LevelLayer::kLayerTag);
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}
