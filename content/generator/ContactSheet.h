#pragma once

#include <string>

#include "AssetList.h"

// One big review picture: every picture asset as a thumbnail over a checkerboard, with its name.
class ContactSheet {
public:
    static bool write(const AssetList& assets, const std::string& path, const std::string& only = "");
};
