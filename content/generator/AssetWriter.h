#pragma once

#include <string>

#include "AssetList.h"

// Writes every asset under a folder, on several threads (the files are independent), with a
// progress line on stderr.
class AssetWriter {
public:
    static bool writeAll(const AssetList& assets, const std::string& outDir, unsigned jobs);
};
