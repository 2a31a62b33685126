// Fixture of the store fault tests: a private data folder holding the user defaults and the cache
// files ("game.json"), and the stores as at a fresh start of the game.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/MessageBox.h"
#include "supports/SHCacheManager.h"
#include "ReadFile.h"

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.emplace("vexmoor-reliability");
        ASSERT_TRUE(folder->isMade());
        dataDir = folder->path();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setWritablePath(dataDir);
        engine::MessageBox::clear();
        SHSupports::SHCacheManager::shareManager()->setCachePath(dataDir);
        restart();
    }

    void TearDown() override {
        engine::UserDefault::getInstance()->resetForTests();
        std::error_code ignored;
        std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ignored);
        folder.reset();
    }

    // As after the game was started again: nothing in memory, the files read anew.
    static void restart() { engine::UserDefault::getInstance()->resetForTests(); }

    std::string userDefaultsPath() const { return dataDir + engine::UserDefault::FILE_NAME; }
    static std::string gameJsonPath() {
        return SHSupports::SHCacheManager::shareManager()->fullFilePathForURL("game.json");
    }

    static std::string readFile(const std::string& path) { return testfiles::readFile(path); }

    // Names in the data folder, for spotting files a failed write left behind.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::optional<engine::TemporaryFolder> folder;
    std::string dataDir;
};
