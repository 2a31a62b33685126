// Stand-in pictures: until the generated content is there (or when a picture is missing), a
// sprite still gets a plain translucent rectangle of the size its element needs, so a level
// loads, stands and draws.
#pragma once

#include <string>

#include "engine/core/Size.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

class CNPlaceholder {
public:
    // True when a sprite frame or a picture file of that name exists.
    static bool hasPicture(const std::string& name);
    // Initialises the sprite from the frame or picture of that name, or else with a stand-in of
    // `size` (at least one point each way).
    static bool initSprite(engine::Sprite* sprite, const std::string& name, const engine::Size& size);
    // A new sprite the same way; null only if a sprite cannot be made at all.
    static engine::Sprite* createSprite(const std::string& name, const engine::Size& size);
    // The shared stand-in texture of a size.
    static engine::Texture2D* texture(const engine::Size& size);
};
