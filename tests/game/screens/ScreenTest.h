// A headless stage for screen tests: the generated resources, a temporary data folder, the silent
// audio backend and a running scene.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BKDataShare.h"
#include "EngineState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "supports/SHHttpRequest.h"
#include "ui/SHDialogQueue.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("vexmoor-screen");
        dir_ = folder_->directory();
        engine::Director::getInstance()->reset();
        // A login left running by another case would hold every request back.
        BKDataShare::shareData()->resetOnlineForTests();
        SHUI::SHDialogQueue::shareQueue()->resetForTests();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(VEXMOOR_RESOURCES);
        files->setResourceDirectory("iphone");
        files->setWritablePath(dir_);
        engine::UserDefault::getInstance()->resetForTests();
        audio()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        driver_ = std::make_unique<engine::HeadlessDriver>();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        driver_->runFrame();
    }
    void TearDown() override {
        // A transfer still running (a friend's picture) writes its cache file into the data folder
        // when it ends: let it end before the folder goes.
        EngineState::waitWithoutFrames([] { return SHSupports::SHHttpRequest::activeWorkerCount() == 0; });
        SHUI::SHDialogQueue::shareQueue()->clearQueue();
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->resetForTests();
        engine::FileUtils::getInstance()->reset();
        folder_.reset();
    }
    static bool haveResources() {
        return std::filesystem::exists(std::string(VEXMOOR_RESOURCES) + "/iphone/gongyong/mban1.png");
    }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static engine::SilentAudioBackend* silent() {
        return static_cast<engine::SilentAudioBackend*>(audio()->getBackend());
    }

    // Taps the middle of a node on screen, as a finger would, and lets the tap act.
    void tapNode(const engine::Node* node, int frames = 2) {
        ASSERT_TRUE(node);
        const engine::Size& size = node->getContentSize();
        driver_->tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        driver_->runFrames(frames);
    }
    // The dialogs of a kind open in the running scene (the queue puts each in a layer of its own).
    template <class T>
    static std::vector<T*> openDialogs() {
        std::vector<T*> found;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return found;
        for (engine::Node* child : running->getChildren()) {
            if (T* direct = dynamic_cast<T*>(child)) found.push_back(direct);
            for (engine::Node* inner : child->getChildren()) {
                if (T* dialog = dynamic_cast<T*>(inner)) found.push_back(dialog);
            }
        }
        return found;
    }
    template <class T>
    static T* openDialog() {
        std::vector<T*> found = openDialogs<T>();
        return found.empty() ? nullptr : found.back();
    }
    // Effects played so far whose file name contains `name`.
    static int effectCount(const std::string& name) {
        int count = 0;
        for (const auto& call : silent()->calls())
            count += call.op == "playEffect" && call.path.find(name) != std::string::npos ? 1 : 0;
        return count;
    }

    std::optional<engine::TemporaryFolder> folder_;
    std::string dir_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::Scene* scene_ = nullptr;
};
