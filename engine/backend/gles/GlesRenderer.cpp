/*
 * Collects triangles into batches and draws them with OpenGL ES 2, keeping GPU copies of the
 * textures they use. A frame runs from beginFrame, which sets the program, buffer and projection
 * that flush later relies on, through drawTriangles and the clip calls, to endFrame, which sends
 * the last batch. Whatever would change how waiting triangles look (another texture or blend, new
 * pixels, another clip) must flush first, since GL state applies at the draw call and not when a
 * triangle is added. A program_ of zero marks a renderer without GPU objects: it still clears the
 * surface but draws nothing.
 */
#include "engine/backend/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "engine/io/Texture2D.h"
#include "engine/runtime/NotificationCenter.h"

namespace engine {

namespace {

// Positions arrive in design points; one multiply and add puts them in clip space.
const char* const VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec2 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection - 1.0, 0.0, 1.0);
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

// A texture not drawn for this many frames leaves the GPU; its Texture2D may be gone.
constexpr std::uint64_t TEXTURE_IDLE_FRAMES = 300;

// Factors outside this list, the constant-colour ones among them, make usable() fall back to alpha
// blending.
bool isBlendFactor(int gl) {
    switch (gl) {
        case GL_ZERO:
        case GL_ONE:
        case GL_SRC_COLOR:
        case GL_ONE_MINUS_SRC_COLOR:
        case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA:
        case GL_DST_ALPHA:
        case GL_ONE_MINUS_DST_ALPHA:
        case GL_DST_COLOR:
        case GL_ONE_MINUS_DST_COLOR:
        case GL_SRC_ALPHA_SATURATE:
            return true;
        default:
            return false;
    }
}

// Factors a particle file may name but GL does not know become ordinary alpha blending.
BlendFunc usable(BlendFunc blend) {
    // One unknown factor replaces the pair, because the remaining half would not make a meaningful
    // blend by itself.
    if (!isBlendFactor(blend.src) || !isBlendFactor(blend.dst)) return BlendFunc::alpha();
    return blend;
}

bool operator!=(const BlendFunc& a, const BlendFunc& b) {
    return a.src != b.src || a.dst != b.dst;
}

// Returns 0 on failure, which GL never uses as a shader name, and leaves no shader object behind
// in that case.
GLuint compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    if (!shader) {
        if (error) *error = "the GL context makes no shaders";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // Zero-filled and read one byte short, so the text ends properly even if GL writes no log at
    // all.
    char log[512] = {0};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    if (error) *error = std::string("a shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlesRenderer::GlesRenderer() = default;

std::unique_ptr<GlesRenderer> GlesRenderer::create(std::string* error) {
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    if (!renderer->buildObjects(error)) return nullptr;
    // The raw pointer stays good when the unique_ptr is handed to the caller, as the object itself
    // does not move; the destructor removes the observer before the object goes.
    GlesRenderer* self = renderer.get();
    NotificationCenter::getInstance()->addObserver(
        self, [self](Ref*) { self->recreateObjects(); }, kContextRestoredEvent);
    return renderer;
}

GlesRenderer::~GlesRenderer() {
    NotificationCenter::getInstance()->removeObserver(this, kContextRestoredEvent);
    deleteObjects();
}

// Makes the program, vertex buffer and white texture in the current context, or leaves program_ at
// 0 and returns false. The error-clearing loop stops after 16 tries, so a context that reports
// errors without end cannot hang it.
bool GlesRenderer::buildObjects(std::string* error) {
    // Errors left by others would read as ours below.
    for (int i = 0; i < 16; ++i)
        if (glGetError() == GL_NO_ERROR) break;
    GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_SHADER, error);
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER, error) : 0;
    // Covers both failures: when the vertex shader is missing, the fragment shader was not tried
    // and is 0 too.
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // The program keeps what it needs; the shader objects go once it is linked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        if (error) *error = "the shaders do not link";
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    positionAttribute_ = glGetAttribLocation(program_, "a_position");
    colorAttribute_ = glGetAttribLocation(program_, "a_color");
    texCoordAttribute_ = glGetAttribLocation(program_, "a_texCoord");
    projectionUniform_ = glGetUniformLocation(program_, "u_projection");
    samplerUniform_ = glGetUniformLocation(program_, "u_texture");

    glGenBuffers(1, &buffer_);
    // Zero makes the first flush allocate storage, as the new buffer has none.
    bufferCapacity_ = 0;

    // Untextured triangles sample this one white pixel, so one shader pair draws everything.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    // GL's default minifying filter expects mipmaps; with only one level the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL holds on to an error until it is asked for, so this one check answers for the calls since
    // the errors were cleared above. program_ is already set, which deleteObjects needs in order
    // to do its work.
    if (glGetError() != GL_NO_ERROR) {
        if (error) *error = "the GL context refused the painter's objects";
        deleteObjects();
        return false;
    }
    return true;
}

// Drops the names without a GL call. The frame and upload counters and the set of reported
// textures carry on, since they do not depend on the context.
void GlesRenderer::forgetObjects() {
    program_ = buffer_ = whiteTexture_ = 0;
    bufferCapacity_ = 0;
    batchTexture_ = 0;
    batch_.clear();
    textures_.clear();
}

// Needs the context that owns the names to be current. The check on program_ makes a second call,
// or one after a failed build, do nothing.
void GlesRenderer::deleteObjects() {
    if (!program_) return;
    for (auto& [id, cached] : textures_) glDeleteTextures(1, &cached.name);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &buffer_);
    glDeleteProgram(program_);
    forgetObjects();
}

bool GlesRenderer::recreateObjects(std::string* error) {
    // The names belonged to the lost context: deleting them here could free another's objects.
    forgetObjects();
    return buildObjects(error);
}

// The viewport and clip scale pick this up at the next beginFrame; negative sizes become 0.
void GlesRenderer::setSurfaceSize(int width, int height) {
    surfaceWidth_ = std::max(0, width);
    surfaceHeight_ = std::max(0, height);
}

void GlesRenderer::beginFrame(float designWidth, float designHeight, DrawColor clear) {
    ++frame_;
    batches_ = 0;
    clips_.clear();
    batch_.clear();
    batchTexture_ = 0;
    // Pixels per design point, used by pushClip: a 960 pixel surface over a 480 point design gives
    // 2. An empty design area gives 1 instead of dividing by zero.
    scaleX_ = designWidth > 0 ? surfaceWidth_ / designWidth : 1;
    scaleY_ = designHeight > 0 ? surfaceHeight_ / designHeight : 1;
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    // glClear obeys the scissor, so a clip left on would leave part of the old picture standing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!program_) return;

    glUseProgram(program_);
    // The shader computes position * factor - 1: with a design width of 480, x = 0 lands at -1,
    // 240 at 0 and 480 at 1.
    glUniform2f(projectionUniform_, designWidth > 0 ? 2 / designWidth : 0,
                designHeight > 0 ? 2 / designHeight : 0);
    glUniform1i(samplerUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(positionAttribute_);
    glEnableVertexAttribArray(colorAttribute_);
    glEnableVertexAttribArray(texCoordAttribute_);
    glEnable(GL_BLEND);
}

// Returns the GL name to draw with, uploading pixels if the cached copy is missing or out of date.
// No texture means the white pixel, and an empty picture gives 0, which drawTriangles skips. It
// may flush, so the caller must settle the batch's texture after this call.
unsigned GlesRenderer::textureFor(const Texture2D* texture) {
    if (!texture) return whiteTexture_;
    if (texture->width() <= 0 || texture->height() <= 0) return 0;
    // Makes an empty entry, with name 0, for a texture not seen before. The frame stamp is renewed
    // even when nothing is uploaded, which keeps a texture in use from being evicted.
    CachedTexture& cached = textures_[texture->id()];
    cached.lastUsedFrame = frame_;
    if (cached.name && cached.version == texture->version()) return cached.name;
    // The batch may still sample the old pixels.
    if (cached.name == batchTexture_) flush();
    // An unchanged size lets the new pixels go into the existing storage; otherwise glTexImage2D
    // allocates it afresh under the same name.
    const bool sameSize =
        cached.name && cached.width == texture->width() && cached.height == texture->height();
    if (!cached.name) {
        glGenTextures(1, &cached.name);
        glBindTexture(GL_TEXTURE_2D, cached.name);
        // Filter and wrapping belong to the texture object, so they are set once here and last
        // through later uploads.
        const GLint filter = texture->isAntiAlias() ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Pictures of any size: GLES 2 samples those only clamped and without mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, cached.name);
    }
    // RGBA rows are always a multiple of four bytes, so this alignment expects no padding between
    // them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (sameSize)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, texture->pixels());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels());
    cached.version = texture->version();
    cached.width = texture->width();
    cached.height = texture->height();
    ++uploads_;
    return cached.name;
}

void GlesRenderer::drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                                 BlendFunc blend) {
    // Drops a trailing incomplete triangle: 7 vertices become 6.
    count -= count % 3;
    if (!program_ || !vertices || count == 0) return;
    // Nothing shows through an empty clip, so the texture is not uploaded for it either.
    if (!clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0)) return;
    const unsigned name = textureFor(texture);
    // A picture that cannot be uploaded is skipped rather than painted as a solid block.
    if (!name) return;
    blend = usable(blend);
    // Triangles that match the waiting batch simply join it. The flush must come before the new
    // texture and blend are stored, or the old triangles would be drawn with them.
    if (name != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = name;
        batchBlend_ = blend;
    }
    batch_.reserve(batch_.size() + count);
    for (std::size_t i = 0; i < count; i += 3) {
        // A triangle with a broken corner is dropped whole.
        if (!vertices[i].isDrawable() || !vertices[i + 1].isDrawable() || !vertices[i + 2].isDrawable())
            continue;
        if (texture && (!vertices[i].isInsideTexture() || !vertices[i + 1].isInsideTexture() ||
                        !vertices[i + 2].isInsideTexture())) {
            // Said once a texture, as the SDL painter says it.
            if (reportedTextures_.insert(texture->id()).second)
                std::fprintf(stderr,
                             "vexmoor: a quad reaches outside its %dx%d texture (%s) and is not drawn\n",
                             texture->width(), texture->height(),
                             texture->getPath().empty() ? "no file" : texture->getPath().c_str());
            continue;
        }
        for (std::size_t k = i; k < i + 3; ++k) {
            const DrawVertex& v = vertices[k];
            batch_.push_back(GlVertex{v.x, v.y, v.color.r, v.color.g, v.color.b, v.color.a, v.u, v.v});
        }
    }
}

// Draws the waiting vertices with batchTexture_, batchBlend_ and the scissor now in force, then
// empties the batch. It does not bind the program or buffer itself but counts on beginFrame having
// done so.
void GlesRenderer::flush() {
    if (batch_.empty()) return;
    const std::size_t bytes = batch_.size() * sizeof(GlVertex);
    if (bytes > bufferCapacity_) {
        // At least doubling keeps reallocation rare. A vertex takes 20 bytes, so with room for 300
        // (6,000 bytes) a batch of 306 needs 6,120 and the buffer grows to 12,000.
        bufferCapacity_ = std::max(bytes, bufferCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch_.data());
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glVertexAttribPointer(positionAttribute_, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(colorAttribute_, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    glVertexAttribPointer(texCoordAttribute_, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // The colour as the particle file says; the surface's alpha gathers coverage as SDL's does.
    glBlendFuncSeparate(static_cast<GLenum>(batchBlend_.src), static_cast<GLenum>(batchBlend_.dst), GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++batches_;
    batch_.clear();
}

void GlesRenderer::pushClip(const ClipRect& rect) {
    // Waiting triangles belong under the previous clip, so they go out before the scissor changes.
    flush();
    // Edges snap to the nearest pixel edge, as the SDL painter's do, so touching clips tile.
    const int x0 = static_cast<int>(std::lround(rect.x * scaleX_));
    // The right edge is rounded by itself, not as left plus a rounded width. At scale 1.5, x = 1
    // and width = 4 give edges 2 and 8 (from 1.5 and 7.5), and a neighbour starting at 5 also
    // begins at 8.
    const int x1 = static_cast<int>(std::lround((rect.x + rect.width) * scaleX_));
    const int y0 = static_cast<int>(std::lround(rect.y * scaleY_));
    const int y1 = static_cast<int>(std::lround((rect.y + rect.height) * scaleY_));
    PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!clips_.empty()) {
        const PixelRect& below = clips_.back();
        // A clip can only narrow the one below: 80..150 inside 0..100 leaves 80..100. Clips that
        // do not meet get size 0 instead of a negative one, which glScissor would reject.
        const int left = std::max(r.x, below.x), right = std::min(r.x + r.width, below.x + below.width);
        const int bottom = std::max(r.y, below.y), top = std::min(r.y + r.height, below.y + below.height);
        r = PixelRect{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
    }
    clips_.push_back(r);
    applyClip();
}

void GlesRenderer::popClip() {
    // An extra pop does nothing.
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

void GlesRenderer::applyClip() {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The top entry alone is enough, as pushClip already cut it to those beneath.
    const PixelRect& r = clips_.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
}

void GlesRenderer::endFrame() {
    // Must come before the scissor is turned off, so the last triangles keep a clip that was not
    // popped.
    flush();
    clips_.clear();
    glDisable(GL_SCISSOR_TEST);
    batchTexture_ = 0;
    lastBatches_ = batches_;
    evictUnusedTextures();
}

void GlesRenderer::evictUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture last drawn in frame 1 is kept through frame 301 and deleted at the end of
        // frame 302. If it is drawn again later, textureFor uploads it anew.
        if (frame_ - it->second.lastUsedFrame > TEXTURE_IDLE_FRAMES) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads the framebuffer now bound, so call it after endFrame; triangles still waiting in the batch
// would be missing from the picture.
bool GlesRenderer::readPixels(std::vector<std::uint8_t>* rgba) const {
    if (!rgba || surfaceWidth_ <= 0 || surfaceHeight_ <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(surfaceWidth_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(surfaceHeight_));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, surfaceWidth_, surfaceHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows start at the bottom; pictures start at the top.
    rgba->resize(bottomUp.size());
    // Row 0 of the result comes from the last row read: with a height of 3, rows 0, 1, 2 are taken
    // from 2, 1, 0.
    for (int y = 0; y < surfaceHeight_; ++y)
        std::copy_n(bottomUp.data() + row * static_cast<std::size_t>(surfaceHeight_ - 1 - y), row,
                    rgba->data() + row * static_cast<std::size_t>(y));
    // Alpha is every fourth byte starting at index 3; it is overwritten because the surface's own
    // alpha holds blending leftovers.
    for (std::size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = 255;
    return true;
}

}  // namespace engine
