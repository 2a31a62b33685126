// One frame of the game's heaviest level and of the lobby drawn by the GLES 2 painter (in an
// off-screen EGL pbuffer of the headless window's size, 480 x 320), against the same frame drawn
// by SDL's software renderer, and against the very same triangles drawn straight with GLES 2: the
// floor, what a hand-written GLES 2 renderer would do for the picture (every texture uploaded
// once, the vertices of each run of draws sharing texture, blend and clip already in one static
// buffer, one draw call per run). Every GL side waits for its picture (glFinish), so the
// rasteriser's work is counted. Without a GPU, Mesa rasterises in software: it is told to do so on
// the calling thread (LP_NUM_THREADS=0), so every side's whole cost is CPU time of one thread,
// which a shared machine disturbs least. The straight picture is compared with the painter's to
// show both draw the same.
//
// Prints one budget line per scene: node tree over GLES 2 / straight GLES 2, the medians of nine
// runs of each interleaved in random order (unless the command line asks otherwise), and how the
// SDL software renderer compares.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "BudgetReporter.h"
#include "FrozenScene.h"
#include "engine/backend/gles/GlesRenderer.h"
#include "engine/backend/headless/EglPbufferContext.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/io/Texture2D.h"

namespace {

using namespace BenchScenes;

constexpr double BUDGET = 1.3;

// The one GL context of the run, current on the benchmarks' thread.
engine::EglPbufferContext* context() {
    static std::unique_ptr<engine::EglPbufferContext> made;
    static std::string error;
    if (!made && error.empty()) {
        made = engine::EglPbufferContext::create(WIDTH, HEIGHT, &error);
        if (made) std::fprintf(stderr, "render_gles: drawing with %s\n", made->rendererName().c_str());
    }
    return made.get();
}

engine::GlesRenderer* painter() {
    static std::unique_ptr<engine::GlesRenderer> made;
    if (!made && context()) {
        made = engine::GlesRenderer::create(nullptr);
        if (made) made->setSurfaceSize(WIDTH, HEIGHT);
    }
    return made.get();
}

const char* const VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
const char* const FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The recorded frame as a hand-written GLES 2 renderer would hold it.
class StraightGlesFrame {
public:
    explicit StraightGlesFrame(const std::vector<engine::RecordingRenderer::Draw>& draws) {
        program_ = glCreateProgram();
        for (auto [kind, source] :
             {std::pair{GL_VERTEX_SHADER, VERTEX_SHADER}, {GL_FRAGMENT_SHADER, FRAGMENT_SHADER}}) {
            GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program_);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        white_ = makeTexture(1, 1, white, false);
        std::vector<Vertex> vertices;
        for (const auto& draw : draws) {
            std::optional<Scissor> clip;
            if (draw.clip) {
                clip = pixelRect(*draw.clip);
                if (clip->width <= 0 || clip->height <= 0) continue;  // nothing of it shows
            }
            const GLuint texture = draw.texture ? upload(draw.texture) : white_;
            if (runs_.empty() || runs_.back().texture != texture || runs_.back().src != draw.blend.src ||
                runs_.back().dst != draw.blend.dst || !sameClip(runs_.back().clip, clip))
                runs_.push_back({texture, draw.blend.src, draw.blend.dst, clip, vertices.size(), 0});
            // Straight into clip space: the floor does no work a frame need not do.
            for (const engine::DrawVertex& v : draw.vertices)
                vertices.push_back({v.x * 2 / WIDTH - 1, v.y * 2 / HEIGHT - 1, v.color.r, v.color.g,
                                    v.color.b, v.color.a, v.u, v.v});
            runs_.back().count = vertices.size() - runs_.back().first;
        }
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
    }
    ~StraightGlesFrame() {
        for (auto& [texture, name] : textures_) glDeleteTextures(1, &name);
        glDeleteTextures(1, &white_);
        glDeleteBuffers(1, &buffer_);
        glDeleteProgram(program_);
    }
    StraightGlesFrame(const StraightGlesFrame&) = delete;
    StraightGlesFrame& operator=(const StraightGlesFrame&) = delete;

    void draw() {
        glViewport(0, 0, WIDTH, HEIGHT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        const GLint position = glGetAttribLocation(program_, "a_position");
        const GLint color = glGetAttribLocation(program_, "a_color");
        const GLint texCoord = glGetAttribLocation(program_, "a_texCoord");
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(position);
        glEnableVertexAttribArray(color);
        glEnableVertexAttribArray(texCoord);
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
        glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glEnable(GL_BLEND);
        for (const Run& run : runs_) {
            if (run.clip) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(run.clip->x, run.clip->y, run.clip->width, run.clip->height);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glBlendFuncSeparate(static_cast<GLenum>(run.src), static_cast<GLenum>(run.dst), GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        }
        glFinish();
    }
    std::size_t runs() const { return runs_.size(); }

private:
    struct Vertex {
        float x, y;
        std::uint8_t r, g, b, a;
        float u, v;
    };
    struct Scissor {
        int x, y, width, height;
    };
    struct Run {
        GLuint texture;
        int src, dst;
        std::optional<Scissor> clip;
        std::size_t first, count;
    };
    static Scissor pixelRect(const engine::ClipRect& r) {
        // Design points are pixels here; edges snap as the painter snaps them.
        const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.width));
        const int y0 = static_cast<int>(std::lround(r.y)), y1 = static_cast<int>(std::lround(r.y + r.height));
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    static bool sameClip(const std::optional<Scissor>& a, const std::optional<Scissor>& b) {
        if (!a || !b) return !a && !b;
        return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
    }
    static GLuint makeTexture(int width, int height, const std::uint8_t* pixels, bool linear) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        return name;
    }
    GLuint upload(const engine::Texture2D* texture) {
        GLuint& name = textures_[texture];
        if (!name)
            name =
                makeTexture(texture->width(), texture->height(), texture->pixels(), texture->isAntiAlias());
        return name;
    }

    GLuint program_ = 0, buffer_ = 0, white_ = 0;
    std::map<const engine::Texture2D*, GLuint> textures_;
    std::vector<Run> runs_;
};

std::vector<std::uint8_t> glPicture() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Pixels whose colour differs by more than one step in a channel.
long differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    long differing = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        bool same = true;
        for (std::size_t c = 0; c < 3; ++c) same &= std::abs(a[i + c] - b[i + c]) <= 1;
        differing += same ? 0 : 1;
    }
    return differing;
}

// The scene the sides draw, rebuilt only when the other scene is asked for, with the pixels in
// which the painter's and the straight picture differ.
struct Stage {
    std::optional<Shown> which;
    std::unique_ptr<FrozenScene> scene;
    long differing = -1;
};
Stage& currentStage() {
    static Stage s;
    return s;
}
Stage& stage(Shown which) {
    Stage& s = currentStage();
    if (s.which != which) {
        s.scene.reset();
        s.scene = std::make_unique<FrozenScene>(which);
        s.which = which;
        if (painter()) {
            engine::Director::getInstance()->setRenderer(painter());
            s.scene->runFrame();
            glFinish();
            const std::vector<std::uint8_t> tree = glPicture();
            StraightGlesFrame straight(recordFrame(*s.scene));
            straight.draw();
            s.differing = differingPixels(tree, glPicture());
            engine::Director::getInstance()->setRenderer(nullptr);
        }
    }
    return s;
}

bool ready(benchmark::State& state, Stage& on, bool needsGl) {
    if (!on.scene->shows()) {
        state.SkipWithError("the scene could not be built (are the resources built?)");
        return false;
    }
    if (needsGl && !painter()) {
        state.SkipWithError("no OpenGL ES 2 context (Mesa's surfaceless EGL)");
        return false;
    }
    return true;
}

void drawTreeGles(benchmark::State& state, Shown which) {
    Stage& on = stage(which);
    if (!ready(state, on, true)) return;
    engine::Director::getInstance()->setRenderer(painter());
    on.scene->runFrame();  // uploads the textures, as the running game has long done
    for (auto _ : state) {
        on.scene->runFrame();
        glFinish();
    }
    engine::Director::getInstance()->setRenderer(nullptr);
    state.counters["batches"] = static_cast<double>(painter()->lastFrameBatchCount());
}

void drawTreeSdl(benchmark::State& state, Shown which) {
    Stage& on = stage(which);
    if (!ready(state, on, false)) return;
    std::string error;
    auto backend = engine::HeadlessBackend::create(WIDTH, HEIGHT, true, &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Director::getInstance()->setRenderer(backend->renderer());
    on.scene->runFrame();
    for (auto _ : state) on.scene->runFrame();
    engine::Director::getInstance()->setRenderer(nullptr);
}

void drawStraightGles(benchmark::State& state, Shown which) {
    Stage& on = stage(which);
    if (!ready(state, on, true)) return;
    StraightGlesFrame frame(recordFrame(*on.scene));
    frame.draw();
    for (auto _ : state) frame.draw();
    state.counters["batches"] = static_cast<double>(frame.runs());
    state.counters["differing_pixels"] = static_cast<double>(on.differing);
}

void BM_LevelTreeGles(benchmark::State& state) {
    drawTreeGles(state, Shown::LEVEL);
}
void BM_LevelTreeSdlSoftware(benchmark::State& state) {
    drawTreeSdl(state, Shown::LEVEL);
}
void BM_LevelStraightGles(benchmark::State& state) {
    drawStraightGles(state, Shown::LEVEL);
}
void BM_LobbyTreeGles(benchmark::State& state) {
    drawTreeGles(state, Shown::LOBBY);
}
void BM_LobbyTreeSdlSoftware(benchmark::State& state) {
    drawTreeSdl(state, Shown::LOBBY);
}
void BM_LobbyStraightGles(benchmark::State& state) {
    drawStraightGles(state, Shown::LOBBY);
}

BENCHMARK(BM_LevelTreeGles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelTreeSdlSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelStraightGles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyTreeGles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyTreeSdlSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyStraightGles)->Unit(benchmark::kMicrosecond);

class GlesBudgets : public BudgetReporter {
protected:
    void printBudgets() override {
        if (timeOf("BM_LevelTreeGles") > 0) {
            const LevelChoice& level = heaviestLevel();
            char what[160];
            std::snprintf(what, sizeof what, "the heaviest level (%s, %d bodies)", level.name.c_str(),
                          level.bodies);
            printBudget(what, "BM_LevelTreeGles", "BM_LevelStraightGles", "BM_LevelTreeSdlSoftware");
        }
        printBudget("the lobby", "BM_LobbyTreeGles", "BM_LobbyStraightGles", "BM_LobbyTreeSdlSoftware");
    }

private:
    void printBudget(const char* what, const std::string& tree, const std::string& straight,
                     const std::string& software) const {
        const double t = timeOf(tree), s = timeOf(straight), w = timeOf(software);
        if (t <= 0 || s <= 0) return;  // not run (filtered out or failed)
        const double ratio = t / s;
        if (w > 0)
            std::printf(
                "drawing %s: SDL's software renderer takes %.2fx the time of the GLES 2 painter on %s\n",
                what, w / t, context() ? context()->rendererName().c_str() : "no GL");
        std::printf("budget 6 drawing %s with GLES 2: %.2fx straight GLES 2 (budget %.1fx): %s\n", what,
                    ratio, BUDGET, verdict(ratio <= BUDGET));
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Mesa's software rasteriser works on the drawing thread (a GPU driver ignores this).
    setenv("LP_NUM_THREADS", "0", 0);
    std::vector<char*> args = BudgetReporter::interleavedRepetitions(argc, argv);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GlesBudgets reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The scene goes while the engine still stands, the painter while its context does.
    currentStage().scene.reset();
    std::fflush(stdout);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
