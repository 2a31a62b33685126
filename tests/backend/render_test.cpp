// Drawing: where the corners of nested, rotated, scaled and flipped sprites land (through a
// recording painter), and what the SDL painter makes of triangles, clips, blends and textures on
// an off-screen surface.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "backend/ShellFixture.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

// Checks drawing at two levels. The scene tests draw nodes through a recording painter and compare
// vertex positions, texture coordinates, colours and blends, while the painter tests feed
// triangles straight to the SDL painter and read pixels back from its surface. The last test joins
// the two by running a scene through the real painter. Design points have y pointing up and
// surface rows run down, so pixel reads flip the row. Painter calls sit between beginFrame and
// endFrame, and pixels are read after the frame has ended.
struct Corner {
    float x, y, u, v;
};

// Finds the vertex at the corner's position and checks its texture coordinates.
void expectCorners(const engine::RecordingRenderer::Draw& draw, const std::vector<Corner>& corners) {
    // A failed ASSERT leaves just this helper, not the test that called it, so the remaining cases
    // still run.
    ASSERT_EQ(draw.vertices.size(), 6u);
    for (const Corner& c : corners) {
        // Two corners are shared by both triangles and match twice; the last match is kept.
        // Searching by position leaves the order of the vertices open.
        std::optional<engine::DrawVertex> found;
        for (const auto& v : draw.vertices)
            if (std::fabs(v.x - c.x) < 1e-3 && std::fabs(v.y - c.y) < 1e-3) found = v;
        ASSERT_TRUE(found) << "no corner at (" << c.x << ", " << c.y << ")";
        EXPECT_NEAR(found->u, c.u, 1e-4) << "at (" << c.x << ", " << c.y << ")";
        EXPECT_NEAR(found->v, c.v, 1e-4) << "at (" << c.x << ", " << c.y << ")";
    }
}

class RenderTest : public ShellFixture {};

TEST_F(RenderTest, CornersOfNestedTransformedSprites) {
    // One parent transform, one child offset and the corners they should give. In the scaled case
    // the child spans x 0 to 20 and y 5 to 15 inside its parent, so scales of 2 and 3 give 0 to 40
    // and 15 to 45. In the mirrored case x -5 to 15 is negated by the scale and again by the half
    // turn, which leaves 195 to 215 around 200, while y is turned over once. Texture v is 0 at the
    // top of the picture and 1 at the bottom.
    struct Case {
        const char* name;
        Vec2 parentPosition;
        float parentRotation;
        Vec2 parentScale;
        Vec2 childPosition;
        bool flipX, flipY;
        std::vector<Corner> corners;  // bottom-left, bottom-right, top-left, top-right of the picture
    };
    // The sprite is 20 x 10 with its anchor in the middle.
    const Case cases[] = {
        {"plain",
         {50, 60},
         0,
         {1, 1},
         {0, 0},
         false,
         false,
         {{40, 55, 0, 1}, {60, 55, 1, 1}, {40, 65, 0, 0}, {60, 65, 1, 0}}},
        // Clockwise quarter turn: the picture's right edge points down.
        {"rotated parent",
         {100, 100},
         90,
         {1, 1},
         {0, 0},
         false,
         false,
         {{95, 110, 0, 1}, {95, 90, 1, 1}, {105, 110, 0, 0}, {105, 90, 1, 0}}},
        {"scaled parent, offset child",
         {0, 0},
         0,
         {2, 3},
         {10, 10},
         false,
         false,
         {{0, 15, 0, 1}, {40, 15, 1, 1}, {0, 45, 0, 0}, {40, 45, 1, 0}}},
        {"flipped x",
         {50, 60},
         0,
         {1, 1},
         {0, 0},
         true,
         false,
         {{40, 55, 1, 1}, {60, 55, 0, 1}, {40, 65, 1, 0}, {60, 65, 0, 0}}},
        {"flipped y",
         {50, 60},
         0,
         {1, 1},
         {0, 0},
         false,
         true,
         {{40, 55, 0, 0}, {60, 55, 1, 0}, {40, 65, 0, 1}, {60, 65, 1, 1}}},
        // Mirrored by a negative scale and turned half round: back to upright, mirrored in y.
        {"mirrored and half turned",
         {200, 100},
         180,
         {-1, 1},
         {5, 0},
         false,
         false,
         {{195, 105, 0, 1}, {215, 105, 1, 1}, {195, 95, 0, 0}, {215, 95, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        parent->setPosition(c.parentPosition);
        parent->setRotation(c.parentRotation);
        parent->setScale(c.parentScale.x, c.parentScale.y);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(20, 10));
        sprite->setPosition(c.childPosition);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        parent->addChild(sprite);
        scene_->addChild(parent);
        const auto& draws = drawFrame();
        // The bare parent node draws nothing itself, so the sprite accounts for the single draw.
        ASSERT_EQ(draws.size(), 1u);
        expectCorners(draws[0], c.corners);
        // The parent leaves the scene before the next case, which would otherwise record two
        // draws.
        parent->removeFromParent();
    }
}

TEST_F(RenderTest, ColourAndOpacityReachTheVertices) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(4, 4));
    sprite->setColor(engine::Color3B(255, 0, 0));
    sprite->setOpacity(128);
    scene_->addChild(sprite);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    for (const auto& v : draws[0].vertices) {
        // Opacity goes into alpha alone. Red stays 255 rather than being multiplied down to 128,
        // which fits the 770 and 771 blend checked below.
        EXPECT_EQ(v.color.r, 255);
        EXPECT_EQ(v.color.g, 0);
        EXPECT_EQ(v.color.a, 128);
    }
    EXPECT_EQ(draws[0].blend.src, 770);
    EXPECT_EQ(draws[0].blend.dst, 771);
}

// The SDL painter on an off-screen surface of 40 x 20 pixels showing 40 x 20 design points.
class SdlPainterTest : public ::testing::Test {
protected:
    // The third argument turns drawing on; without it the backend has no painter. A failed ASSERT
    // here makes gtest skip the test body, so the tests can use painter_ unchecked.
    void SetUp() override {
        std::string error;
        backend_ = engine::HeadlessBackend::create(W, H, true, &error);
        ASSERT_TRUE(backend_) << error;
        painter_ = backend_->sdlRenderer();
    }
    void TearDown() override {
        // The painter belongs to the backend, so painter_ must not be used past this point. The
        // pool is emptied afterwards to release objects the test left in it, since no director
        // loop runs here to do so.
        backend_.reset();
        engine::AutoreleasePool::getInstance()->clear();
    }

    // Two triangles covering the rectangle (design points).
    static std::vector<engine::DrawVertex> quad(float x, float y, float w, float h,
                                                engine::DrawColor c = {}) {
        // The corners carry the whole texture, with v = 1 along the bottom edge so that the
        // picture stands upright.
        engine::DrawVertex bl{x, y, c, 0, 1}, br{x + w, y, c, 1, 1}, tl{x, y + h, c, 0, 0},
            tr{x + w, y + h, c, 1, 0};
        // The first triangle is the lower-left half and the second the upper-right half. The
        // broken-corner test relies on this order when it damages single vertices.
        return {bl, br, tl, br, tr, tl};
    }
    void draw(const engine::Texture2D* t, const std::vector<engine::DrawVertex>& v,
              engine::BlendFunc blend = engine::BlendFunc::alpha()) {
        painter_->drawTriangles(t, v.data(), v.size(), blend);
    }
    // The pixel at the design point's pixel (x right, y up from the bottom).
    engine::DrawColor pixelAt(int x, int yFromBottom) const {
        SDL_Surface* s = backend_->surface();
        // Rows are stored from the top, so y = 2 from the bottom is row 20 - 1 - 2 = 17. The pitch
        // is the row length in bytes and may exceed width times four.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + (H - 1 - yFromBottom) * s->pitch;
        std::uint32_t value;
        // The copy avoids reading a 32-bit value through a byte pointer, which alignment and
        // aliasing rules forbid in general. It assumes four bytes a pixel.
        std::memcpy(&value, row + x * 4, 4);
        engine::DrawColor c;
        SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    static constexpr int W = 40, H = 20;
    // Owns the surface and the painter; painter_ merely points into it.
    std::unique_ptr<engine::HeadlessBackend> backend_;
    engine::SdlRenderer* painter_ = nullptr;
};

TEST_F(SdlPainterTest, DesignPointsMapToPixelsWithYUp) {
    painter_->beginFrame(W, H, {0, 0, 0, 255});
    // The quad fills the ten leftmost columns of the five lowest rows. If y were not flipped, the
    // red would show up at the top and the second check would fail.
    draw(nullptr, quad(0, 0, 10, 5, {255, 0, 0, 255}));
    painter_->endFrame();
    EXPECT_EQ(pixelAt(2, 2).r, 255);
    // The top of the surface stays clear.
    EXPECT_EQ(pixelAt(2, H - 2).r, 0);
    EXPECT_EQ(pixelAt(20, 2).r, 0);
}

TEST_F(SdlPainterTest, DesignAreaScalesToTheSurface) {
    // Half the design points: every point covers two pixels.
    painter_->beginFrame(W / 2, H / 2, {0, 0, 0, 255});
    // Five points become ten pixels, so (8, 8) is covered only if the scale is applied, and (12,
    // 2) lies just past the edge.
    draw(nullptr, quad(0, 0, 5, 5, {0, 255, 0, 255}));
    painter_->endFrame();
    EXPECT_EQ(pixelAt(8, 8).g, 255);
    EXPECT_EQ(pixelAt(12, 2).g, 0);
}

TEST_F(SdlPainterTest, ClipsNestAndAnEmptyClipDrawsNothing) {
    painter_->beginFrame(W, H, {0, 0, 0, 255});
    painter_->pushClip({0, 0, 20, 20});
    // A clip is cut down by the one around it: x 10 to 30 within 0 to 20 leaves 10 to 20, and y is
    // left with 0 to 10.
    painter_->pushClip({10, 0, 20, 10});
    draw(nullptr, quad(0, 0, W, H, {255, 255, 255, 255}));
    // Popping brings back the outer clip, against which the next one is measured.
    painter_->popClip();
    painter_->pushClip({30, 0, 5, 5});  // outside the outer clip: nothing
    // The clip spans x 30 to 35 and the outer one ends at 20, so nothing is left. That empty
    // result must not be taken for having no clip, or this quad would turn the whole surface blue.
    draw(nullptr, quad(0, 0, W, H, {0, 0, 255, 255}));
    painter_->popClip();
    painter_->popClip();
    painter_->endFrame();
    EXPECT_EQ(pixelAt(15, 5).r, 255);  // inside both
    EXPECT_EQ(pixelAt(5, 5).r, 0);     // outside the inner
    EXPECT_EQ(pixelAt(15, 15).r, 0);   // above the inner
    EXPECT_EQ(pixelAt(25, 5).r, 0);    // outside the outer
    EXPECT_EQ(pixelAt(32, 2).b, 0);
}

TEST_F(SdlPainterTest, TexturesUploadAgainWhenTheirPixelsChange) {
    // The same texture object is used in all three frames, so a painter that looked at its address
    // alone would go on showing the first red picture.
    engine::RefPtr<engine::Texture2D> t = ShellFixture::solidTexture(2, 2, 255, 0, 0);
    painter_->beginFrame(W, H, {0, 0, 0, 255});
    draw(t.get(), quad(0, 0, 10, 10));
    painter_->endFrame();
    EXPECT_EQ(pixelAt(5, 5).r, 255);
    // Four pixels of four bytes each, set to opaque blue below. The size stays 2 x 2, so nothing
    // but the contents tells the painter to upload again.
    std::vector<std::uint8_t> blue(16, 0);
    for (int i = 0; i < 4; ++i) blue[i * 4 + 2] = 255, blue[i * 4 + 3] = 255;
    t->setPixels(2, 2, blue);
    painter_->beginFrame(W, H, {0, 0, 0, 255});
    draw(t.get(), quad(0, 0, 10, 10));
    painter_->endFrame();
    EXPECT_EQ(pixelAt(5, 5).r, 0);
    EXPECT_EQ(pixelAt(5, 5).b, 255);
    // A new size too (a label whose text grew).
    std::vector<std::uint8_t> green(4 * 3 * 4, 0);
    for (int i = 0; i < 12; ++i) green[i * 4 + 1] = 255, green[i * 4 + 3] = 255;
    // An SDL texture has a fixed size, so going from 2 x 2 to 4 x 3 takes a new one rather than an
    // update in place.
    t->setPixels(4, 3, green);
    painter_->beginFrame(W, H, {0, 0, 0, 255});
    draw(t.get(), quad(0, 0, 10, 10));
    painter_->endFrame();
    EXPECT_EQ(pixelAt(5, 5).g, 255);
    EXPECT_EQ(pixelAt(5, 5).b, 0);
    // The new upload replaces the old one; one texture object keeps one cache entry however often
    // it changes.
    EXPECT_EQ(painter_->cachedTextureCount(), 1u);
}

TEST_F(SdlPainterTest, VertexColourTintsAndBlendsByItsFunction) {
    engine::RefPtr<engine::Texture2D> white = ShellFixture::solidTexture(2, 2);
    painter_->beginFrame(W, H, {100, 100, 100, 255});
    draw(white.get(), quad(0, 0, 10, 10, {255, 0, 0, 128}));  // half red over grey
    draw(white.get(), quad(20, 0, 10, 10, {100, 100, 100, 255}),
         engine::BlendFunc::additive());  // grey added
    painter_->endFrame();
    engine::DrawColor mixed = pixelAt(5, 5);
    // Alpha 128 is about 0.5: red is 255 * 0.5 + 100 * 0.5, about 177, and green is 0 + 100 * 0.5,
    // about 50. Additive drawing gives 100 + 100 = 200. The margin of 3 allows for rounding.
    EXPECT_NEAR(mixed.r, 177, 3);
    EXPECT_NEAR(mixed.g, 50, 3);
    engine::DrawColor added = pixelAt(25, 5);
    EXPECT_NEAR(added.r, 200, 3);
}

TEST_F(SdlPainterTest, TrianglesWithBrokenCornersAreDropped) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    painter_->beginFrame(W, H, {0, 0, 0, 255});
    std::vector<engine::DrawVertex> v = quad(0, 0, 10, 10, {255, 0, 0, 255});
    // Vertex 0 is the bottom-left corner, which belongs to the first triangle alone, so the second
    // one must survive.
    v[0].x = nan;  // first triangle broken
    auto far = quad(20, 0, 10, 10, {255, 0, 0, 255});
    far[4].y = inf;  // second triangle of this quad broken
    // Finite, yet beyond the range of a 32-bit integer. Vertices 4 and 5 both lie in the second
    // triangle, so the first stays intact.
    far[5].x = 3e9f;
    draw(nullptr, v);
    draw(nullptr, far);
    // An ordinary quad after the damaged ones shows that drawing carries on.
    draw(nullptr, quad(35, 15, 5, 5, {0, 255, 0, 255}));
    painter_->endFrame();
    EXPECT_EQ(pixelAt(1, 1).r, 0);     // in the broken half of the first quad
    EXPECT_EQ(pixelAt(8, 8).r, 255);   // its intact half
    EXPECT_EQ(pixelAt(21, 1).r, 255);  // the intact half of the second
    EXPECT_EQ(pixelAt(37, 17).g, 255);
}

TEST_F(SdlPainterTest, AQuadOutsideItsTextureIsReportedOnceAndTheRestOfTheBatchIsDrawn) {
    struct Log {
        // SDL calls this with the pointer registered beside it, here the vector that collects the
        // lines.
        static void record(void* data, int, SDL_LogPriority, const char* message) {
            static_cast<std::vector<std::string>*>(data)->push_back(message);
        }
    };
    std::vector<std::string> lines;
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    // The current log function is saved so that it can be put back when the frames are done.
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(&Log::record, &lines);
    engine::RefPtr<engine::Texture2D> t = ShellFixture::solidTexture(2, 2, 255, 0, 0);
    // Two frames with the same fault show that the report isn't repeated for each frame.
    for (int frame = 0; frame < 2; ++frame) {
        painter_->beginFrame(W, H, {0, 0, 0, 255});
        std::vector<engine::DrawVertex> past = quad(20, 0, 10, 10);
        // Left corners keep u = 0 and right ones go from 1 to 1.2. This quad is drawn between two
        // sound ones with the same texture, so both of its neighbours must come through.
        for (auto& v : past) v.u *= 1.2f;  // an area wider than the picture
        draw(t.get(), quad(0, 0, 10, 10));
        draw(t.get(), past);
        draw(t.get(), quad(0, 10, 10, 10));
        painter_->endFrame();
    }
    // Restored before the checks, because a failed ASSERT returns at once and SDL would be left
    // with a pointer to a vector that no longer exists.
    SDL_LogSetOutputFunction(previous, previousData);
    EXPECT_EQ(pixelAt(5, 5).r, 255);
    EXPECT_EQ(pixelAt(5, 15).r, 255);
    EXPECT_EQ(pixelAt(25, 5).r, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("outside its 2x2 texture"), std::string::npos) << lines[0];
}

TEST_F(SdlPainterTest, BlendFunctionsMapToSdlModes) {
    struct Case {
        engine::BlendFunc blend;
        SDL_BlendMode mode;
    };
    // A pair the painter doesn't know falls back to ordinary blending. So does {1, 771} while
    // composed modes are unavailable, which is what the false passed below says.
    const Case cases[] = {
        {{770, 771}, SDL_BLENDMODE_BLEND}, {{770, 1}, SDL_BLENDMODE_ADD}, {{1, 1}, SDL_BLENDMODE_ADD},
        {{774, 0}, SDL_BLENDMODE_MOD},     {{1, 0}, SDL_BLENDMODE_NONE},  {{1, 771}, SDL_BLENDMODE_BLEND},
        {{12345, 6}, SDL_BLENDMODE_BLEND},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::SdlRenderer::blendModeFor(c.blend, false), c.mode)
            << c.blend.src << "," << c.blend.dst;
    // With composed modes available, premultiplied alpha gets its own.
    EXPECT_NE(engine::SdlRenderer::blendModeFor({1, 771}, true), SDL_BLENDMODE_BLEND);
}

TEST_F(SdlPainterTest, ScreenshotIsAnOpaquePngOfTheFrame) {
    painter_->beginFrame(W, H, {10, 20, 30, 255});
    draw(nullptr, quad(0, 0, 5, 5, {255, 255, 255, 255}));
    painter_->endFrame();
    // The process id keeps test processes running at the same time from writing to the same file.
    std::string path = ::testing::TempDir() + "shot-" + std::to_string(::getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(backend_->saveScreenshot(path, &error)) << error;
    SDL_Surface* read = IMG_Load(path.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->w, W);
    EXPECT_EQ(read->h, H);
    // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, so the bytes can
    // be indexed directly whatever format the file was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(px[0], 10);  // top-left: the clear colour
    EXPECT_EQ(px[3], 255);
    // The white quad sits at the design origin, so it must appear in the last row of the file;
    // this shows that the picture is saved upright.
    const auto* bottomLeft = px + (H - 1) * rgba->pitch;
    EXPECT_EQ(bottomLeft[0], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(read);
    std::remove(path.c_str());

    // A path that can't be written returns false, and the message names the path.
    EXPECT_FALSE(backend_->saveScreenshot("/no/such/folder/shot.png", &error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
}

TEST(HeadlessBackendTest, WithoutDrawingThereIsNoPainterAndNoScreenshot) {
    std::string error;
    auto backend = engine::HeadlessBackend::create(480, 320, false, &error);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->renderer(), nullptr);
    EXPECT_FALSE(backend->saveScreenshot("x.png", &error));
    // The message has to mention the option that turned drawing off, so that the user can tell why
    // there is no picture.
    EXPECT_NE(error.find("--no-render"), std::string::npos);
    // A width of zero is refused even though drawing is asked for.
    EXPECT_FALSE(engine::HeadlessBackend::create(0, 320, true, &error));
}

TEST_F(RenderTest, TheNodeTreeThroughTheSdlPainter) {
    // The same scene drawn for real: a colour layer and a sprite on the off-screen surface.
    std::string error;
    auto backend = engine::HeadlessBackend::create(480, 320, true, &error);
    ASSERT_TRUE(backend) << error;
    // The director is handed a bare pointer into a backend that is local to this test. It is taken
    // back after the frame, before the backend is destroyed.
    engine::Director::getInstance()->setRenderer(backend->renderer());
    // The layer covers the lower 160 points, and the sprite at y = 200 stands clear of it.
    scene_->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 480, 160));
    engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(20, 20, 255, 0, 0));
    sprite->setPosition(Vec2(100, 200));
    sprite->setRotation(45);
    scene_->addChild(sprite);
    driver_->runFrame();
    engine::Director::getInstance()->setRenderer(nullptr);
    SDL_Surface* s = backend->surface();
    auto at = [s](int x, int yUp) {
        std::uint32_t v;
        // The surface is 320 rows high, so row 319 - yUp turns a height from the bottom into a row
        // from the top.
        std::memcpy(&v, static_cast<const std::uint8_t*>(s->pixels) + (319 - yUp) * s->pitch + x * 4, 4);
        engine::DrawColor c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    EXPECT_EQ(at(10, 10).b, 255);
    // The turned square reaches where |dx| + |dy| is at most about 14.1. The point (91, 191) has 9
    // + 9 = 18 and is outside, though the unturned square would cover it. The point (100, 212) has
    // 12 and is inside, though the unturned square ends at 10.
    EXPECT_EQ(at(100, 200).r, 255);
    // A corner of the unturned square lies outside the diamond.
    EXPECT_NE(at(91, 191).r, 255);
    // The diamond reaches about 14 points up from its centre.
    EXPECT_EQ(at(100, 212).r, 255);
}

}  // namespace
