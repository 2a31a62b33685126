// Shared fixture of the support library's tests: a clean engine, a private data folder that is
// also the cache folder, the system clock, and frame pumping for answers from worker threads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineState.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/MessageBox.h"
#include "supports/SHCacheManager.h"
#include "supports/SHHttpRequest.h"
#include "ReadFile.h"

class SupportTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        driver_ = std::make_unique<engine::HeadlessDriver>();
        folder_.emplace("vexmoor-support");
        ASSERT_TRUE(folder_->isMade());
        dir_ = folder_->path();
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        engine::UserDefault::getInstance()->resetForTests();
        SHSupports::SHCacheManager::shareManager()->setCachePath(dir_);
    }

    void TearDown() override {
        // Workers end by themselves; wait for them so none outlives the test's objects.
        pumpUntil([] { return SHSupports::SHHttpRequest::activeWorkerCount() == 0; });
        driver_->runFrame();
        resetEngine();
        folder_.reset();
    }

    static void resetEngine() {
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::getInstance()->clear();
        engine::FileUtils::getInstance()->reset();
        engine::UserDefault::getInstance()->resetForTests();
        engine::MessageBox::clear();
        engine::Clock::useSystem();
    }

    // Runs frames until the condition holds; false after the frame cap or ten seconds. Answers
    // come from real worker threads, so the cap is generous and the loop yields between frames.
    bool pumpUntil(const std::function<bool()>& done, int frameCap = std::numeric_limits<int>::max()) {
        return EngineState::pumpUntil(*driver_, done, frameCap);
    }

    // Waits for a worker-side condition without running any frame.
    static bool waitWithoutFrames(const std::function<bool()>& done) {
        return EngineState::waitWithoutFrames(done);
    }

    std::string writeFile(const std::string& name, const std::string& contents) const {
        std::filesystem::path path = dir_ + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    static std::string readFile(const std::string& path) { return testfiles::readFile(path); }

    // Names of the files in the data folder.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename());
        return names;
    }

    std::optional<engine::TemporaryFolder> folder_;
    std::string dir_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};
