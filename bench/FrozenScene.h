// The scenes the drawing benchmarks paint: the game's heaviest level (the level file with the most
// physics bodies) and the lobby, each run until its entry animations settled and then frozen
// (the director paused) so every frame paints the same picture, in a 480 x 320 window as
// `vexmoor --headless` draws (one pixel per design point).
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataObjects/BKDataGame.h"
#include "CNLobbyScene.h"
#include "LevelLayer.h"
#include "RealLevels.h"
#include "engine/backend/recording/RecordingRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "ui/SHDialogQueue.h"

namespace BenchScenes {

constexpr int WIDTH = 480, HEIGHT = 320;
// Frames a scene runs before it is frozen: long enough for entry animations to settle.
constexpr int SETTLE_FRAMES = 90;
enum class Shown { LEVEL, LOBBY };

// The game's files and a private data folder, set up once.
inline void prepareGame() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    RealLevels::prepare("vexmoor-bench-render");
}

struct LevelChoice {
    std::string name;  // "levelSII"
    std::string path;
    int stage = 0, index = 0;
    int bodies = -1;
};

// The level whose world holds the most bodies (the first of equals, in the game's order).
// Found once: about as long as loading the 240 levels.
inline const LevelChoice& heaviestLevel() {
    static std::optional<LevelChoice> chosen;
    if (chosen) return *chosen;
    prepareGame();
    const RealLevels::Level best = RealLevels::byBodies().front();
    std::fprintf(stderr, "heaviest of %d levels: %s with %d bodies\n", RealLevels::COUNT, best.name().c_str(),
                 best.bodies);
    chosen = LevelChoice{best.name(), best.file(), best.stage, best.index, best.bodies};
    return *chosen;
}

// The scene on stage, run until settled and frozen. Only one at a time: the director is one.
class FrozenScene {
public:
    explicit FrozenScene(Shown which) {
        prepareGame();
        // Found first: loading the levels draws random numbers, and each build must be the same.
        const LevelChoice* level = which == Shown::LEVEL ? &heaviestLevel() : nullptr;
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        SHUI::SHDialogQueue::shareQueue()->resetForTests();
        engine::Random::shared()->setSeed(7);
        engine::Clock::setNow(RealLevels::START_TIME);
        driver_ = std::make_unique<engine::HeadlessDriver>(WIDTH, HEIGHT);
        engine::Scene* scene = nullptr;
        if (level) {
            scene = engine::Scene::create();
            scene->setName("LevelScene");
            LevelLayer* layer = level->bodies >= 0
                                    ? LevelLayer::createLevelFromFile(level->stage, level->index, level->path)
                                    : nullptr;
            if (layer) scene->addChild(layer, 0, LevelLayer::kLayerTag);
            shows_ = layer != nullptr;
        } else {
            BKDataGame::shareGame()->lives = 10;
            scene = CNLobbyScene::scene(0);
            shows_ = scene && !scene->getChildren().empty();
        }
        scene_ = scene;
        director->runWithScene(scene);
        driver_->runFrames(SETTLE_FRAMES);
        director->pause();
    }
    ~FrozenScene() {
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(nullptr);
        SHUI::SHDialogQueue::shareQueue()->clearQueue();
        scene_.reset();
        director->reset();
        engine::AutoreleasePool::getInstance()->clear();
    }
    FrozenScene(const FrozenScene&) = delete;
    FrozenScene& operator=(const FrozenScene&) = delete;

    // One frame of the game's loop: no input, the scheduler paused, the tree drawn.
    void runFrame() { driver_->runFrame(); }
    // False when the level or the lobby could not be built (resources missing).
    bool shows() const { return shows_; }

private:
    bool shows_ = false;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::RefPtr<engine::Scene> scene_;
};

// Records one frame of the running (frozen) scene.
inline std::vector<engine::RecordingRenderer::Draw> recordFrame(FrozenScene& scene) {
    engine::RecordingRenderer recorder;
    engine::Director::getInstance()->setRenderer(&recorder);
    scene.runFrame();
    engine::Director::getInstance()->setRenderer(nullptr);
    return recorder.draws();
}

}  // namespace BenchScenes
