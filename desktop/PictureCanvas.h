// A small RGBA drawing surface for pictures made in code (the message box's panel and button, the
// shell test scene's crates and cards): antialiased rounded rectangles, circles and thick lines
// blended over what is there.
// Coordinates are pixels from the top-left corner, y down, as in an image file.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color4B.h"

namespace engine {
class Texture2D;
}

namespace desktop {

class PictureCanvas {
public:
    PictureCanvas(int width, int height);

    void fill(const engine::Color4B& color);
    void verticalGradient(const engine::Color4B& top, const engine::Color4B& bottom);
    void roundedRect(float x, float y, float w, float h, float radius, const engine::Color4B& color);
    void circle(float cx, float cy, float radius, const engine::Color4B& color);
    void line(float x0, float y0, float x1, float y1, float width, const engine::Color4B& color);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // An autoreleased texture of the picture (null for an empty canvas).
    engine::Texture2D* toTexture() const;

private:
    // Paints every pixel of the box whose centre's signed distance (negative inside) is given.
    template <class Distance>
    void paint(float x0, float y0, float x1, float y1, const engine::Color4B& color, Distance distance);
    void blend(int x, int y, const engine::Color4B& color, float coverage);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace desktop
