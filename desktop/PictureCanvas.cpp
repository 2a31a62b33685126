/*
 * Draws into a byte array of straight-alpha RGBA rows, top row first. fill and verticalGradient
 * overwrite pixels, while the shapes go through paint, which turns a signed distance into edge
 * coverage, and blend, which mixes the colour over what is there. Later shapes therefore cover
 * earlier ones.
 */
#include "desktop/PictureCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Texture2D.h"

namespace desktop {

// Negative sizes become 0 before the byte count is worked out. The array depends on width_ and
// height_, so they must stay declared before it.
PictureCanvas::PictureCanvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

void PictureCanvas::fill(const engine::Color4B& color) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
}

void PictureCanvas::verticalGradient(const engine::Color4B& top, const engine::Color4B& bottom) {
    for (int y = 0; y < height_; ++y) {
        // Runs from 0 at the top row to 1 at the bottom; a single row takes the top colour instead
        // of dividing by zero.
        float t = height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0;
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * t + 0.5f);
        };
        engine::Color4B c(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                          mix(top.a, bottom.a));
        for (int x = 0; x < width_; ++x) {
            std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
}

void PictureCanvas::blend(int x, int y, const engine::Color4B& color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Straight-alpha "over": what the painter's texture upload expects.
    float sa = color.a / 255.f * std::min(coverage, 1.f);
    float da = p[3] / 255.f;
    float oa = sa + da * (1 - sa);
    // Nothing visible in either layer, and the division by oa below would be by zero.
    if (oa <= 0) return;
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        // Opaque white at half coverage over opaque black: sa = 0.5 and oa = 1, so 127.5 + 0.5
        // gives 128.
        return static_cast<std::uint8_t>(std::clamp((s * sa + d * da * (1 - sa)) / oa, 0.f, 255.f) + 0.5f);
    };
    p[0] = mix(color.r, p[0]);
    p[1] = mix(color.g, p[1]);
    p[2] = mix(color.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::min(255.f, oa * 255.f + 0.5f));
}

// Distance is taken at the pixel's centre: half a pixel inside gives full coverage, the edge
// itself half, and half a pixel outside none.
template <class Distance>
void PictureCanvas::paint(float x0, float y0, float x1, float y1, const engine::Color4B& color,
                          Distance distance) {
    // The box grows by a pixel for the soft edge and is clipped to the canvas.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
        iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x)
            blend(x, y, color, std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.f, 1.f));
}

void PictureCanvas::roundedRect(float x, float y, float w, float h, float radius,
                                const engine::Color4B& color) {
    // A radius above half the shorter side would make hx or hy negative.
    float r = std::clamp(radius, 0.f, std::min(w, h) / 2);
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    paint(x, y, x + w, y + h, color, [=](float px, float py) {
        // For a 48 by 48 square with radius 14, hx is 10. The left edge's middle (0, 24) gives qx
        // = 14 and distance 0; the corner (0, 0) gives about 19.8 - 14 = 5.8, outside.
        float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
    });
}

void PictureCanvas::circle(float cx, float cy, float radius, const engine::Color4B& color) {
    paint(cx - radius, cy - radius, cx + radius, cy + radius, color,
          [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; });
}

void PictureCanvas::line(float x0, float y0, float x1, float y1, float width, const engine::Color4B& color) {
    float half = width / 2, dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    paint(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
          color, [=](float px, float py) {
              // Clamping to the segment gives round ends, and a line of zero length becomes a dot.
              float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.f, 1.f) : 0;
              return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - half;
          });
}

engine::Texture2D* PictureCanvas::toTexture() const {
    return engine::Texture2D::createWithPixels(width_, height_, pixels_);
}

}  // namespace desktop
