// The GLES 2 painter on an off-screen EGL pbuffer: what it paints (colours, textures, blends,
// clips), how it batches, that a texture is uploaded once per version, and that it draws again
// after its context was lost and another made.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gles/GlesRenderer.h"
#include "engine/backend/headless/EglPbufferContext.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/io/Texture2D.h"
#include "engine/runtime/NotificationCenter.h"

namespace {

constexpr int SIZE = 64;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

class GlesRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = engine::EglPbufferContext::create(SIZE, SIZE, &error);
        if (!context_) GTEST_SKIP() << error;
        painter_ = engine::GlesRenderer::create(&error);
        ASSERT_TRUE(painter_) << error;
        painter_->setSurfaceSize(SIZE, SIZE);
    }
    void TearDown() override {
        painter_.reset();
        context_.reset();
        engine::AutoreleasePool::getInstance()->clear();
    }

    // A quad from (x0, y0) to (x1, y1) in design points, one colour, the whole texture.
    static std::vector<engine::DrawVertex> quad(float x0, float y0, float x1, float y1,
                                                engine::DrawColor color = {}) {
        auto at = [&](float x, float y, float u, float v) {
            engine::DrawVertex d;
            d.x = x;
            d.y = y;
            d.color = color;
            d.u = u;
            d.v = v;
            return d;
        };
        return {at(x0, y0, 0, 1), at(x1, y0, 1, 1), at(x1, y1, 1, 0),
                at(x0, y0, 0, 1), at(x1, y1, 1, 0), at(x0, y1, 0, 0)};
    }
    void draw(const engine::Texture2D* texture, const std::vector<engine::DrawVertex>& v,
              engine::BlendFunc blend = engine::BlendFunc::alpha()) {
        painter_->drawTriangles(texture, v.data(), v.size(), blend);
    }
    void begin(engine::DrawColor clear = {0, 0, 0, 255}) { painter_->beginFrame(SIZE, SIZE, clear); }
    // The colour at a design point (origin lower left).
    Rgb at(int x, int y) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(painter_->readPixels(&rgba));
        const std::size_t i = (static_cast<std::size_t>(SIZE - 1 - y) * SIZE + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // 2 x 2 opaque pixels of one colour.
    static std::vector<std::uint8_t> solidPixels(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
        return pixels;
    }
    static engine::RefPtr<engine::Texture2D> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return engine::RefPtr<engine::Texture2D>(
            engine::Texture2D::createWithPixels(2, 2, solidPixels(r, g, b)));
    }

    std::unique_ptr<engine::EglPbufferContext> context_;
    std::unique_ptr<engine::GlesRenderer> painter_;
};

TEST_F(GlesRenderTest, PaintsColoursTexturesAndTheBlendFactorsItIsGiven) {
    engine::RefPtr<engine::Texture2D> blue = solid(0, 0, 255);
    begin({100, 0, 0, 255});
    draw(nullptr, quad(0, 0, 32, 64, {0, 200, 0, 255}));             // left half: green
    draw(blue.get(), quad(32, 32, 64, 64));                          // upper right: the texture
    draw(nullptr, quad(32, 0, 64, 32, {0, 100, 0, 255}), {770, 1});  // lower right: added to red
    painter_->endFrame();
    EXPECT_EQ(at(10, 10), (Rgb{0, 200, 0}));
    EXPECT_EQ(at(50, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(50, 10), (Rgb{100, 100, 0}));
}

TEST_F(GlesRenderTest, ClipsNestAndAnEmptyClipDrawsNothing) {
    begin();
    painter_->pushClip({8, 8, 32, 32});
    painter_->pushClip({24, 24, 32, 32});  // leaves 24..40
    draw(nullptr, quad(0, 0, 64, 64, {255, 255, 255, 255}));
    painter_->popClip();
    painter_->pushClip({60, 60, 10, 10});  // outside the clip below it: nothing
    draw(nullptr, quad(0, 0, 64, 64, {255, 0, 0, 255}));
    painter_->popClip();
    painter_->popClip();
    painter_->endFrame();
    EXPECT_EQ(at(30, 30), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(20, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(45, 30), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(62, 62), (Rgb{0, 0, 0}));
}

TEST_F(GlesRenderTest, RunsSharingTextureBlendAndClipAreOneDraw) {
    engine::RefPtr<engine::Texture2D> a = solid(255, 0, 0), b = solid(0, 255, 0);
    begin();
    draw(a.get(), quad(0, 0, 8, 8));
    draw(a.get(), quad(8, 0, 16, 8));                                  // same run
    draw(b.get(), quad(16, 0, 24, 8));                                 // another texture
    draw(b.get(), quad(24, 0, 32, 8), engine::BlendFunc::additive());  // another blend
    painter_->pushClip({0, 0, 64, 64});
    draw(b.get(), quad(32, 0, 40, 8), engine::BlendFunc::additive());  // another clip
    painter_->popClip();
    painter_->endFrame();
    EXPECT_EQ(painter_->lastFrameBatchCount(), 4u);
}

TEST_F(GlesRenderTest, ATextureIsUploadedOncePerVersion) {
    engine::RefPtr<engine::Texture2D> texture = solid(255, 0, 0);
    for (int frame = 0; frame < 3; ++frame) {
        begin();
        draw(texture.get(), quad(0, 0, 64, 64));
        painter_->endFrame();
    }
    EXPECT_EQ(painter_->textureUploads(), 1u);
    texture->setPixels(2, 2, solidPixels(200, 200, 200));
    begin();
    draw(texture.get(), quad(0, 0, 64, 64));
    painter_->endFrame();
    EXPECT_EQ(painter_->textureUploads(), 2u);
    EXPECT_EQ(at(5, 5), (Rgb{200, 200, 200}));
}

TEST_F(GlesRenderTest, BrokenCornersPicturesWithoutPixelsAndAreasBeyondThePictureAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto empty = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    begin();
    std::vector<engine::DrawVertex> broken = quad(0, 0, 64, 64, {255, 255, 255, 255});
    broken[1].x = nan;  // a corner of each triangle is broken
    broken[5].y = 1e9f;
    draw(nullptr, broken);
    draw(empty.get(), quad(0, 0, 64, 64));
    draw(nullptr, std::vector<engine::DrawVertex>(2));  // fewer corners than a triangle
    engine::RefPtr<engine::Texture2D> red = solid(255, 0, 0);
    std::vector<engine::DrawVertex> beyond = quad(0, 0, 64, 64);
    beyond[2].u = 1.5f;  // the first triangle reaches outside its picture
    draw(red.get(), beyond);
    painter_->endFrame();
    EXPECT_EQ(at(60, 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(2, 60), (Rgb{255, 0, 0}));  // the other triangle of that quad
}

TEST_F(GlesRenderTest, AfterALostContextTheForegroundNoticeRebuildsEverything) {
    engine::RefPtr<engine::Texture2D> texture = solid(0, 0, 255);
    begin();
    draw(texture.get(), quad(0, 0, 64, 64));
    painter_->endFrame();

    // The context goes with every object of the painter; a new one takes its place.
    context_.reset();
    std::string error;
    context_ = engine::EglPbufferContext::create(SIZE, SIZE, &error);
    ASSERT_TRUE(context_) << error;
    engine::NotificationCenter::getInstance()->postNotification(engine::GlesRenderer::kContextRestoredEvent);

    begin({255, 0, 0, 255});
    draw(texture.get(), quad(0, 0, 32, 64));
    painter_->endFrame();
    EXPECT_EQ(at(10, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(50, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(painter_->textureUploads(), 2u);
}

}  // namespace
