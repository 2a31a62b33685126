// One frame of the game's heaviest level (the level file with the most physics bodies) and of the
// lobby, drawn through the node tree on SDL's software renderer at the headless window size
// (480 x 320), against the very same textured triangles drawn straight with SDL on a software
// renderer of the same size. The straight side is what a hand-written SDL renderer would do for
// the same picture: every texture uploaded once, vertices already in pixels, and one
// SDL_RenderGeometry per run of consecutive draws that share texture, blend mode and clip. Both
// scenes are frozen (the director paused) so every frame paints the same picture; the two
// pictures are compared pixel by pixel to show the straight side draws what the tree draws.
//
// Prints one budget line per scene: node tree CPU time / straight SDL CPU time, the medians of
// nine runs of each interleaved in random order (unless the command line asks otherwise).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "BudgetReporter.h"
#include "FrozenScene.h"
#include "RealLevels.h"
#include "DataObjects/BKDataGame.h"
#include "CNLobbyScene.h"
#include "GameApp.h"
#include "LevelLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/recording/RecordingRenderer.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "supports/SHCacheManager.h"
#include "ui/SHDialogQueue.h"

namespace {

using namespace BenchScenes;

constexpr double BUDGET = 1.5;

// A software target of the window's size, as the headless game draws into.
struct SoftwareTarget {
    SoftwareTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// The recorded frame as a hand-written SDL renderer would hold it.
class StraightFrame {
public:
    StraightFrame(SDL_Renderer* renderer, const std::vector<engine::RecordingRenderer::Draw>& draws)
        : renderer_(renderer) {
        for (const auto& draw : draws) {
            std::optional<SDL_Rect> clip;
            if (draw.clip) {
                clip = pixelRect(*draw.clip);
                if (clip->w <= 0 || clip->h <= 0) continue;  // nothing of it shows
            }
            SDL_Texture* texture = draw.texture ? upload(draw.texture) : nullptr;
            if (draw.texture && !texture) continue;
            const SDL_BlendMode blend = engine::SdlRenderer::blendModeFor(draw.blend, false);
            if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend ||
                !sameClip(runs_.back().clip, clip))
                runs_.push_back({texture, blend, clip, {}});
            std::vector<SDL_Vertex>& out = runs_.back().vertices;
            for (const engine::DrawVertex& v : draw.vertices)
                out.push_back(
                    {{v.x, HEIGHT - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
        }
    }
    ~StraightFrame() {
        for (auto& [texture, uploaded] : textures_) SDL_DestroyTexture(uploaded);
    }
    StraightFrame(const StraightFrame&) = delete;
    StraightFrame& operator=(const StraightFrame&) = delete;

    void draw() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const std::optional<SDL_Rect>* clip = nullptr;
        for (const Run& run : runs_) {
            if (!clip || !sameClip(*clip, run.clip))
                SDL_RenderSetClipRect(renderer_, run.clip ? &*run.clip : nullptr);
            clip = &run.clip;
            if (run.texture)
                SDL_SetTextureBlendMode(run.texture, run.blend);
            else
                SDL_SetRenderDrawBlendMode(renderer_, run.blend);
            SDL_RenderGeometry(renderer_, run.texture, run.vertices.data(),
                               static_cast<int>(run.vertices.size()), nullptr, 0);
        }
        if (clip && *clip) SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderFlush(renderer_);
    }
    std::size_t runs() const { return runs_.size(); }

private:
    struct Run {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        std::optional<SDL_Rect> clip;
        std::vector<SDL_Vertex> vertices;
    };

    static SDL_Rect pixelRect(const engine::ClipRect& r) {
        // Design points are pixels here; edges snap as the painter snaps them.
        const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.width));
        const int top = static_cast<int>(std::lround(HEIGHT - (r.y + r.height)));
        const int bottom = static_cast<int>(std::lround(HEIGHT - r.y));
        return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    }
    static bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
        if (!a || !b) return !a && !b;
        return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
    }
    SDL_Texture* upload(const engine::Texture2D* texture) {
        SDL_Texture*& uploaded = textures_[texture];
        if (uploaded || texture->width() <= 0 || texture->height() <= 0) return uploaded;
        uploaded = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     texture->width(), texture->height());
        if (!uploaded) return nullptr;
        SDL_UpdateTexture(uploaded, nullptr, texture->pixels(), texture->width() * 4);
        SDL_SetTextureScaleMode(uploaded,
                                texture->isAntiAlias() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        return uploaded;
    }

    SDL_Renderer* renderer_;
    std::map<const engine::Texture2D*, SDL_Texture*> textures_;
    std::vector<Run> runs_;
};

// Pixels (of WIDTH x HEIGHT) whose colour differs by more than one step in a channel: rounding
// aside, the two ways paint the same picture.
long differingPixels(const SDL_Surface* a, const SDL_Surface* b) {
    long differing = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < WIDTH * 4; x += 4) {
            bool same = true;
            for (int c = 0; c < 4; ++c) same &= std::abs(pa[x + c] - pb[x + c]) <= 1;
            differing += same ? 0 : 1;
        }
    }
    return differing;
}

// The scene both sides of a pair draw, rebuilt only when the other scene is asked for, with the
// pixels in which the two ways' pictures of it differ.
struct Stage {
    std::optional<Shown> which;
    std::unique_ptr<FrozenScene> scene;
    long differing = -1;
};
Stage& currentStage() {
    static Stage s;
    return s;
}
long comparePictures(FrozenScene& scene) {
    std::string error;
    auto backend = engine::HeadlessBackend::create(WIDTH, HEIGHT, true, &error);
    SoftwareTarget target;
    if (!backend || !target.renderer) return -1;
    engine::Director::getInstance()->setRenderer(backend->renderer());
    scene.runFrame();
    engine::Director::getInstance()->setRenderer(nullptr);
    StraightFrame frame(target.renderer, recordFrame(scene));
    frame.draw();
    return differingPixels(backend->surface(), target.surface);
}
Stage& stage(Shown which) {
    Stage& s = currentStage();
    if (s.which != which) {
        s.scene.reset();
        s.scene = std::make_unique<FrozenScene>(which);
        s.which = which;
        s.differing = comparePictures(*s.scene);
    }
    return s;
}

void drawThroughTree(benchmark::State& state, Shown which) {
    Stage& on = stage(which);
    if (!on.scene->shows()) {
        state.SkipWithError("the scene could not be built (are the resources built?)");
        return;
    }
    std::string error;
    auto backend = engine::HeadlessBackend::create(WIDTH, HEIGHT, true, &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Director::getInstance()->setRenderer(backend->renderer());
    on.scene->runFrame();  // uploads the textures, as the running game has long done
    for (auto _ : state) on.scene->runFrame();
    engine::Director::getInstance()->setRenderer(nullptr);
    state.counters["batches"] = static_cast<double>(backend->sdlRenderer()->lastFrameBatchCount());
}

void drawStraight(benchmark::State& state, Shown which) {
    Stage& on = stage(which);
    if (!on.scene->shows()) {
        state.SkipWithError("the scene could not be built (are the resources built?)");
        return;
    }
    const std::vector<engine::RecordingRenderer::Draw> draws = recordFrame(*on.scene);
    SoftwareTarget target;
    if (!target.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    StraightFrame frame(target.renderer, draws);
    frame.draw();
    for (auto _ : state) frame.draw();
    state.counters["draws"] = static_cast<double>(draws.size());
    state.counters["batches"] = static_cast<double>(frame.runs());
    state.counters["differing_pixels"] = static_cast<double>(on.differing);
}

void BM_LevelNodeTree(benchmark::State& state) {
    drawThroughTree(state, Shown::LEVEL);
}
void BM_LevelStraightSdl(benchmark::State& state) {
    drawStraight(state, Shown::LEVEL);
}
void BM_LobbyNodeTree(benchmark::State& state) {
    drawThroughTree(state, Shown::LOBBY);
}
void BM_LobbyStraightSdl(benchmark::State& state) {
    drawStraight(state, Shown::LOBBY);
}

// Each pair side by side: the tree, then the straight frame of the same frozen scene.
BENCHMARK(BM_LevelNodeTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelStraightSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyNodeTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyStraightSdl)->Unit(benchmark::kMicrosecond);

// Prints one budget line per scene once every side has run.
class RenderBudgets : public BudgetReporter {
protected:
    void printBudgets() override {
        if (timeOf("BM_LevelNodeTree") > 0) {
            const LevelChoice& level = heaviestLevel();
            char what[160];
            std::snprintf(what, sizeof what, "the heaviest level (%s, %d bodies)", level.name.c_str(),
                          level.bodies);
            printBudget(what, "BM_LevelNodeTree", "BM_LevelStraightSdl");
        }
        printBudget("the lobby", "BM_LobbyNodeTree", "BM_LobbyStraightSdl");
    }

private:
    void printBudget(const char* what, const std::string& tree, const std::string& straight) const {
        const double t = timeOf(tree), s = timeOf(straight);
        if (t <= 0 || s <= 0) return;  // not run (filtered out or failed)
        const double ratio = t / s;
        std::printf("budget 2 drawing %s: %.2fx straight SDL (budget %.1fx): %s\n", what, ratio, BUDGET,
                    verdict(ratio <= BUDGET));
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = BudgetReporter::interleavedRepetitions(argc, argv);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    RenderBudgets reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The scene goes while the engine still stands.
    currentStage().scene.reset();
    std::fflush(stdout);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
