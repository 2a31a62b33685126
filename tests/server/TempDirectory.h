#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/io/TemporaryFolder.h"

// A fresh directory for one test, removed with the object.
class TempDirectory {
public:
    TempDirectory() {
        if (!folder_.isMade()) ADD_FAILURE() << "cannot make a temporary directory";
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::string file(const std::string& name) const { return folder_.path() + name; }

private:
    engine::TemporaryFolder folder_{"vexmoor-server"};
};
