// Shared fixture of the gameplay tests: a clean headless engine, a private data folder, level
// files from tests/fixtures/levels/<case>/, and helpers to build and run a level.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CNCommon.h"
#include "EngineState.h"
#include "CNHeadlessPlay.h"
#include "CNLevelServices.h"
#include "LevelLayer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/io/AnimationCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/MessageBox.h"
#include "engine/scene/Scene.h"

class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        ASSERT_TRUE(dataFolder.isMade());
        dataDir = dataFolder.path();
        CNHeadlessPlay::useDataFolder(dataDir);
        engine::Random::shared()->setSeed(1);
        CNLevelServices::resetForTests();
    }

    void TearDown() override { resetEngine(); }

    static void resetEngine() {
        EngineState::reset();
        // As at launch: a missing file shows no box of its own.
        engine::FileUtils::getInstance()->setPopupNotify(false);
    }

    // Level files come from tests/fixtures/levels/<name>/.
    static void useLevels(const std::string& name) {
        engine::FileUtils::getInstance()->setResourceRoot(std::string(VEXMOOR_FIXTURES_DIR) + "/levels/" +
                                                          name);
    }

    // Builds the level (stage, level) from the fixture folder and runs it in a scene.
    LevelLayer* startLevel(const std::string& fixture, int scene = 0, int level = 0) {
        useLevels(fixture);
        LevelLayer* layer = LevelLayer::createLevel(scene, level);
        CNHeadlessPlay::runLevel(layer);
        return layer;
    }

    // The line numbers of the assertion boxes shown so far, in order.
    static std::vector<int> assertLines() {
        std::vector<int> lines;
        for (const auto& box : engine::MessageBox::shown()) {
            EXPECT_EQ(box.title, "Assert error");
            const std::size_t at = box.text.rfind(" line:");
            if (at != std::string::npos) lines.push_back(std::atoi(box.text.c_str() + at + 6));
        }
        return lines;
    }

    engine::HeadlessDriver driver;
    engine::TemporaryFolder dataFolder{"vexmoor-gameplay"};
    std::string dataDir;
};
