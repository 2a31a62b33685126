// Shared fixture of the engine tests: a clean director, caches and file settings, and a private
// temporary data folder per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "EngineState.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/io/AnimationCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "ReadFile.h"

class EngineTest : public ::testing::Test {
protected:
    // The folder must exist before the writable path can point into it. The baseline is read last,
    // so objects that setup leaves alive are part of it and a test compares only against its own.
    void SetUp() override {
        resetEngine();
        folder_.emplace("vexmoor-engine");
        ASSERT_TRUE(folder_->isMade());
        tempDir_ = folder_->directory();
        engine::FileUtils::getInstance()->setWritablePath(tempDir_);
        engine::UserDefault::getInstance()->resetForTests();
        baselineRefs_ = engine::Ref::liveCount();
    }

    // The engine is reset while the folder still exists, and only then is the folder let go.
    void TearDown() override {
        resetEngine();
        folder_.reset();
    }

    // Going back to the system clock keeps a time that one test has set from leaking into the
    // next.
    static void resetEngine() {
        EngineState::reset();
        engine::Clock::useSystem();
    }

    // Writes a file under the temporary folder and returns its full path.
    std::string writeFile(const std::string& name, const std::string& contents) const {
        std::string path = tempDir_ + "/" + name;
        std::error_code failed;
        // The name may hold subfolders. An existing folder is no error here, so the error code is
        // checked and not the return value.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failed);
        if (failed) ADD_FAILURE() << "mkdir failed";
        // The stream is a temporary that closes at the end of this statement, so the contents are
        // on file before the path is returned.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    static std::string readFile(const std::string& path) { return testfiles::readFile(path); }

    std::optional<engine::TemporaryFolder> folder_;
    std::string tempDir_;
    long baselineRefs_ = 0;
};
