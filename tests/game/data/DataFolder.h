// A fresh, empty data folder for one test: the writable path, the user-defaults store and the
// cache files all point into it, and it is removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "supports/SHCacheManager.h"

class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmoor-data-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
        engine::FileUtils::getInstance()->setWritablePath(path_);
        engine::UserDefault::getInstance()->resetForTests();
        SHSupports::SHCacheManager::shareManager()->setCachePath(path_);
    }
    ~DataFolder() {
        engine::UserDefault::getInstance()->resetForTests();
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // With the trailing separator.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
