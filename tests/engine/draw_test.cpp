/*
 * Runs a scene for one frame against a renderer that records what it is handed, then checks the
 * recorded triangles: their texture, world bounds, colour and order. The fixture gives the
 * Director both the scene and the recorder, a test hangs its nodes under the scene, and
 * driver_.runFrame() makes the engine fill renderer_.batches. The flip test draws no frame and
 * asks the sprite for its vertices directly.
 */
#include <gmock/gmock.h>

#include "EngineTest.h"
#include "engine/backend/Renderer.h"
#include "engine/io/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

struct RecordingRenderer : Renderer {
    struct Batch {
        const Texture2D* texture;
        std::vector<DrawVertex> vertices;
    };
    std::vector<Batch> batches;
    // Clearing here leaves just the latest frame in batches, so batches[0] is that frame's first
    // draw.
    void beginFrame(float, float, DrawColor) override { batches.clear(); }
    void drawTriangles(const Texture2D* texture, const DrawVertex* v, std::size_t count, BlendFunc) override {
        // The vertices are copied because v belongs to the caller. The texture is kept as a bare
        // pointer, used for comparing identity.
        batches.push_back({texture, std::vector<DrawVertex>(v, v + count)});
    }
    void pushClip(const ClipRect&) override {}
    void popClip() override {}
    void endFrame() override {}
};

class DrawTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        Director::getInstance()->setRenderer(&renderer_);
    }
    void TearDown() override {
        // Lets go of the fixture's own reference to the scene before the base class tears the
        // engine down.
        scene_ = nullptr;
        EngineTest::TearDown();
    }
    Sprite* sprite(int w, int h) {
        // Each pixel takes 4 bytes, all 255, so the picture is opaque white.
        return Sprite::createWithTexture(
            Texture2D::createWithPixels(w, h, std::vector<std::uint8_t>(w * h * 4, 255)));
    }
    static Rect bounds(const RecordingRenderer::Batch& b) {
        // Starts from an inside-out box far beyond any test coordinate, so the first vertex sets
        // all four edges. The batch must hold at least one vertex for the result to mean anything.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const DrawVertex& v : b.vertices) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    HeadlessDriver driver_;
    RecordingRenderer renderer_;
    RefPtr<Scene> scene_;
};

TEST_F(DrawTest, SpritesAreTwoTrianglesInWorldPointsWithColourAndOpacity) {
    Node* holder = Node::create();
    holder->setPosition(50, 0);
    scene_->addChild(holder);
    Sprite* s = sprite(4, 2);
    s->setPosition(50, 100);
    s->setScale(2);
    s->setColor(Color3B(255, 0, 0));
    s->setOpacity(128);
    holder->addChild(s);
    driver_.runFrame();
    ASSERT_EQ(renderer_.batches.size(), 1u);
    const auto& batch = renderer_.batches[0];
    EXPECT_EQ(batch.texture, s->getTexture());
    ASSERT_EQ(batch.vertices.size(), 6u);
    // The 4x2 picture doubled is 8x4, centred on the holder's 50 plus the sprite's own 50 across
    // and 100 up. Its left edge is 100 - 4 = 96 and its bottom edge 100 - 2 = 98.
    EXPECT_EQ(bounds(batch), Rect(96, 98, 8, 4));
    for (const DrawVertex& v : batch.vertices) {
        // Red stays 255 beside an alpha of 128: opacity travels in alpha alone and is not
        // multiplied into the colour.
        EXPECT_EQ(v.color.r, 255);
        EXPECT_EQ(v.color.g, 0);
        EXPECT_EQ(v.color.a, 128);
    }
}

TEST_F(DrawTest, ANewPictureBringsItsSizeUnlessAnAreaIsGiven) {
    Sprite* s = sprite(24, 24);
    s->setPosition(100, 100);
    scene_->addChild(s);
    RefPtr<Texture2D> wide(Texture2D::createWithPixels(26, 22, std::vector<std::uint8_t>(26 * 22 * 4, 255)));
    s->setTexture(wide.get());
    EXPECT_EQ(s->getContentSize(), Size(26, 22));
    driver_.runFrame();
    ASSERT_EQ(renderer_.batches.size(), 1u);
    // The new size is laid out around the same centre: 100 - 13 = 87 and 100 - 11 = 89.
    EXPECT_EQ(bounds(renderer_.batches[0]), Rect(87, 89, 26, 22));
    // Every corner samples inside the new picture.
    for (const DrawVertex& v : renderer_.batches[0].vertices) {
        EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << v.u << "," << v.v;
    }
    // A given area wins over the 26x22 picture, so the sprite takes the size of the area.
    s->setTexture(wide.get(), Rect(0, 0, 10, 11));
    EXPECT_EQ(s->getContentSize(), Size(10, 11));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 11));
}

TEST_F(DrawTest, DrawingFollowsZOrderAndSkipsHiddenBranches) {
    Sprite* parent = sprite(10, 10);
    parent->setPosition(100, 100);
    Sprite* below = sprite(2, 2);
    Sprite* above = sprite(3, 3);
    Sprite* hidden = sprite(4, 4);
    // The children are added out of z order, so a pass cannot come from drawing them as they
    // arrived.
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    parent->addChild(hidden, 2);
    hidden->setVisible(false);
    scene_->addChild(parent);
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 100), 20, 10);
    scene_->addChild(shade, 5);
    driver_.runFrame();
    ASSERT_EQ(renderer_.batches.size(), 4u);
    // A child with negative z is drawn before its own parent, the others after it. The shade, at z
    // 5 in the scene, follows the parent's whole branch. Every sprite has its own texture, which
    // is how a batch is matched to its node.
    EXPECT_EQ(renderer_.batches[0].texture, below->getTexture());
    EXPECT_EQ(renderer_.batches[1].texture, parent->getTexture());
    EXPECT_EQ(renderer_.batches[2].texture, above->getTexture());
    EXPECT_EQ(renderer_.batches[3].texture, nullptr);  // the colour layer's plain quad
    EXPECT_EQ(bounds(renderer_.batches[3]), Rect(0, 0, 20, 10));
    EXPECT_EQ(renderer_.batches[3].vertices[0].color.a, 100);
}

TEST_F(DrawTest, FlippedSpritesSwapTheirTextureCoordinates) {
    Sprite* s = sprite(4, 4);
    s->setFlipX(true);
    s->setAnchorPoint(Vec2::ZERO);
    DrawVertex v[6];
    s->buildVertices(AffineTransform::IDENTITY, v);
    // With the identity transform the left edge lies at x = 0, and flipped it samples the
    // picture's right side, u = 1.
    for (const DrawVertex& d : v) EXPECT_EQ(d.u, d.x == 0 ? 1.0f : 0.0f);
    s->setFlipX(false);
    s->setFlipY(true);
    s->buildVertices(AffineTransform::IDENTITY, v);
    // The first row of the picture is its top, so unflipped the bottom edge y = 0 would sample v =
    // 1. Flipping turns that to 0.
    for (const DrawVertex& d : v) EXPECT_EQ(d.v, d.y == 0 ? 0.0f : 1.0f);
}

}  // namespace
