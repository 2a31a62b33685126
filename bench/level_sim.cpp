// How much faster than real time a level plays headless without drawing: a level with its
// decoration, a companion and a dart bouncing round the playfield, stepped frame by frame.
// The counter "x_realtime" is simulated seconds per wall-clock second; it should stay above 1000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "LevelLayer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "supports/SHCacheManager.h"

namespace {

void BM_LevelFrames(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / "vexmoor-bench-sim/").string();
    std::filesystem::create_directories(data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(data);
    files->setPopupNotify(false);
    files->setResourceRoot(std::string(VEXMOOR_SOURCE_DIR) + "/tests/fixtures/levels/arena");
    engine::UserDefault::getInstance()->resetForTests();
    SHSupports::SHCacheManager::shareManager()->setCachePath(data);

    engine::HeadlessDriver driver;
    LevelLayer* layer = LevelLayer::createLevel(0, 0);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer, 0, LevelLayer::kLayerTag);
    engine::Director::getInstance()->runWithScene(scene);
    driver.runFrame();

    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A fresh dart whenever the last has used up its rebounds.
        if (layer->getChildByTag(LevelLayer::DARTS)->getChildrenCount() == 0)
            layer->createBoomerang(engine::Vec2(240, 170), engine::Vec2(1, 0.3f), 8);
        driver.runFrame();
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_realtime"] = wall > 0 ? (static_cast<double>(frames) / 60.0) / wall : 0;
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_LevelFrames);

}  // namespace

BENCHMARK_MAIN();
