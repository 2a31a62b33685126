/*
 * Stores each asset as a name with a callback and draws nothing at registration. render() makes a
 * fresh Rng from the name alone, so no random state passes between pictures.
 */
#include "AssetList.h"

void AssetList::picture(const std::string& name, int width, int height, Draw draw) {
    Asset a;
    a.name = name;
    a.width = width;
    a.height = height;
    a.draw = std::move(draw);
    assets_.push_back(std::move(a));
}

void AssetList::file(const std::string& name, Write write) {
    Asset a;
    a.name = name;
    a.write = std::move(write);
    assets_.push_back(std::move(a));
}

Canvas AssetList::render(const Asset& asset) {
    Canvas canvas(asset.width, asset.height);
    Rng rng(asset.name);
    asset.draw(canvas, rng);
    return canvas;
}
