// One frame of 500 sprites drawn through the node tree (Director frame, composed transforms,
// batching painter) against the same 500 quads sent straight to SDL, both on SDL's software
// renderer at 480 x 320. Prints the ratio node tree / straight SDL.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/recording/RecordingRenderer.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/io/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Keep this a multiple of five: the scene is built from SPRITES / 5 groups, so 502 would still
// give 500 sprites while the item count claimed 502. The printed summary spells out 500 by itself.
constexpr int SPRITES = 500;
constexpr int TEXTURES = 8;
constexpr int WIDTH = 480, HEIGHT = 320;

// The byte casts wrap on purpose or by range: seed 7 gives red 280, stored as 24, and green
// restarts every 256 texels, that is every eight rows. The four left columns are fully transparent
// and the rest opaque, so both cases of blending occur in each quad.
engine::Texture2D* makeTexture(int seed) {
    std::vector<std::uint8_t> px(32 * 32 * 4);
    for (int i = 0; i < 32 * 32; ++i) {
        px[i * 4] = static_cast<std::uint8_t>(seed * 40);
        px[i * 4 + 1] = static_cast<std::uint8_t>(i);
        px[i * 4 + 2] = static_cast<std::uint8_t>(255 - seed * 20);
        px[i * 4 + 3] = static_cast<std::uint8_t>(i % 32 < 4 ? 0 : 255);
    }
    return engine::Texture2D::createWithPixels(32, 32, std::move(px));
}

// 100 groups of five: a turned, scaled parent with its sprites, like piles of level elements.
struct SpriteScene {
    SpriteScene() {
        engine::Director::getInstance()->reset();
        driver = std::make_unique<engine::HeadlessDriver>(WIDTH, HEIGHT);
        engine::Random* r = engine::Random::shared();
        // The fixed seed gives both benchmarks the same positions, turns, scales and opacities, so
        // their times can be compared.
        r->setSeed(3);
        for (int i = 0; i < TEXTURES; ++i) textures.emplace_back(makeTexture(i));
        scene = engine::Scene::create();
        for (int g = 0; g < SPRITES / 5; ++g) {
            engine::Node* group = engine::Node::create();
            group->setPosition(r->nextFloat(0, WIDTH), r->nextFloat(0, HEIGHT));
            group->setRotation(r->nextFloat(0, 360));
            group->setScale(r->nextFloat(0.5f, 1.5f));
            for (int k = 0; k < 5; ++k) {
                // Group 0 takes textures 0 to 4, group 1 takes 1 to 5, and so on modulo 8.
                // Neighbouring sprites in tree order therefore never share a texture, even across
                // groups (4, then 1).
                engine::Sprite* s = engine::Sprite::createWithTexture(textures[(g + k) % TEXTURES].get());
                s->setPosition(r->nextFloat(-30, 30), r->nextFloat(-30, 30));
                s->setRotation(r->nextFloat(0, 360));
                s->setOpacity(static_cast<std::uint8_t>(r->nextInt(128, 255)));
                group->addChild(s);
            }
            scene->addChild(group);
        }
        engine::Director::getInstance()->runWithScene(scene.get());
        // Runs before a benchmark sets its renderer, which keeps the scene's first frame out of
        // the timing and the recording.
        driver->runFrame();
    }
    // The scene gives up its nodes before the textures are dropped, and the autorelease pool is
    // emptied last, so nothing carries over into the next benchmark's scene.
    ~SpriteScene() {
        engine::Director::getInstance()->setRenderer(nullptr);
        scene.reset();
        engine::Director::getInstance()->reset();
        textures.clear();
        engine::AutoreleasePool::getInstance()->clear();
    }
    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::RefPtr<engine::Scene> scene;
    std::vector<engine::RefPtr<engine::Texture2D>> textures;
};

void BM_NodeTree(benchmark::State& state) {
    SpriteScene sprites;
    std::string error;
    auto backend = engine::HeadlessBackend::create(WIDTH, HEIGHT, true, &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Director::getInstance()->setRenderer(backend->renderer());
    for (auto _ : state) sprites.driver->runFrame();
    // The backend is declared after the scene and is destroyed before it, so the Director must let
    // go of the renderer here.
    engine::Director::getInstance()->setRenderer(nullptr);
    state.SetItemsProcessed(state.iterations() * SPRITES);
}

void BM_StraightSdl(benchmark::State& state) {
    // The very same quads, recorded once, then handed to SDL one quad at a time.
    SpriteScene sprites;
    engine::RecordingRenderer recorder;
    engine::Director::getInstance()->setRenderer(&recorder);
    sprites.driver->runFrame();
    engine::Director::getInstance()->setRenderer(nullptr);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::map<const engine::Texture2D*, SDL_Texture*> uploaded;
    struct Quad {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> vertices;
    };
    std::vector<Quad> quads;
    for (const auto& draw : recorder.draws()) {
        // A reference into the map: null at a texture's first draw, then filled in, so later quads
        // with that texture reuse the upload.
        SDL_Texture*& t = uploaded[draw.texture];
        if (!t) {
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 32, 32);
            SDL_UpdateTexture(t, nullptr, draw.texture->pixels(), 32 * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        Quad q{t, {}};
        // Engine y grows upwards and SDL's downwards, hence the flip: y = 20 becomes 300.
        for (const auto& v : draw.vertices)
            q.vertices.push_back(
                {{v.x, HEIGHT - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
        quads.push_back(std::move(q));
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Quad& q : quads)
            SDL_RenderGeometry(renderer, q.texture, q.vertices.data(), static_cast<int>(q.vertices.size()),
                               nullptr, 0);
        // SDL may queue draw calls; flushing makes the painting fall inside the timed iteration.
        SDL_RenderFlush(renderer);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(quads.size()));
    // Textures belong to the renderer and the renderer paints into the surface, so they are
    // released in that order.
    for (auto& [key, t] : uploaded) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

BENCHMARK(BM_NodeTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StraightSdl)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keeps the real time per iteration under the benchmark's name; with repetitions, a later
        // run replaces the earlier one.
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A benchmark that was filtered out reads as 0 here, and then no ratio is printed. With
        // 3000 and 2000 microseconds the line shows 1.50.
        double tree = times_["BM_NodeTree"], straight = times_["BM_StraightSdl"];
        if (tree > 0 && straight > 0)
            std::printf("render_sprites: node tree / straight SDL = %.2f (500 sprites, one frame)\n",
                        tree / straight);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever remains is reported as unrecognized
    // and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
