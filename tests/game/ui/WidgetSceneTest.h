// Shared fixture of the widget tests: a running scene on the headless engine, pictures from
// tests/fixtures/ui/.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"

// A derived fixture that overrides SetUp or TearDown has to call these versions too. scene_ is a
// plain pointer that the fixture does not own, so it must not be used after the director is reset.
class WidgetSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(VEXMOOR_FIXTURES_DIR "/ui");
        driver_ = std::make_unique<engine::HeadlessDriver>();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        // One frame lets the scene start running before a test adds widgets.
        driver_->runFrame();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }
    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::Scene* scene_ = nullptr;
};
