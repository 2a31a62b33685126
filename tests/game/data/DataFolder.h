// A fresh, empty data folder for one test: the writable path, the user-defaults store and the
// cache files all point into it, and it is removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/UserDefault.h"
#include "supports/SHCacheManager.h"

class DataFolder {
public:
    DataFolder() {
        engine::FileUtils::getInstance()->setWritablePath(folder_.path());
        engine::UserDefault::getInstance()->resetForTests();
        SHSupports::SHCacheManager::shareManager()->setCachePath(folder_.path());
    }
    ~DataFolder() { engine::UserDefault::getInstance()->resetForTests(); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // With the trailing separator.
    const std::string& path() const { return folder_.path(); }

private:
    engine::TemporaryFolder folder_{"vexmoor-data"};
};
