#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Rng.h"

// Everything the generator writes, by relative file name. A picture is drawn on demand into a canvas
// of its fixed size (so the contact sheet can draw it too); any other file writes itself.
class AssetList {
public:
    using Draw = std::function<void(Canvas&, Rng&)>;
    using Write = std::function<bool(const std::string& path, std::string* error)>;

    struct Asset {
        std::string name;
        int width = 0;
        int height = 0;
        Draw draw;    // pictures
        Write write;  // sheets' plists, particle files, sounds
        bool isPicture() const { return static_cast<bool>(draw); }
    };

    void picture(const std::string& name, int width, int height, Draw draw);
    void file(const std::string& name, Write write);

    const std::vector<Asset>& assets() const { return assets_; }

    // Renders a picture asset into a new canvas.
    static Canvas render(const Asset& asset);

private:
    std::vector<Asset> assets_;
};
