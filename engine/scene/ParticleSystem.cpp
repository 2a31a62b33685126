/*
 * Turns a particle dictionary or a bare count into a node that spawns, ages and draws small
 * textured quads. Both ways of setting up pass through initWithTotalParticles, which has to run
 * before the dictionary's values are applied because the derived emission rate needs the total.
 * After that update does the work of a frame in a fixed order: births, the duration clock, ageing,
 * then the check for self-removal. draw only reads the particles and rebuilds vertices_ from them.
 * stopSystem and resetSystem steer update through active_, elapsed_ and emitCounter_.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"

namespace engine {

namespace {

constexpr float DEG_TO_RAD = 3.14159265358979f / 180.f;
const char* const DEFAULT_TEXTURE_KEY = "/engine/particle-dot";
// No effect needs more; a damaged file asking for billions would exhaust the memory.
constexpr int MAX_PARTICLES = 100000;

// A value of the file; missing or not a finite number gives the fallback.
float number(const ValueMap& d, const char* key, float fallback = 0) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    float v = it->second.asFloat();
    return std::isfinite(v) ? v : fallback;
}

// A whole number of the file kept inside [low, high]: a huge or non-finite value would not fit
// the integer it is stored in.
int wholeNumber(const ValueMap& d, const char* key, int fallback, int low, int high) {
    float v = number(d, key, static_cast<float>(fallback));
    if (std::isnan(v)) return fallback;
    if (v <= static_cast<float>(low)) return low;
    // As a float the largest int rounds up to 2147483648, so the test has to be >=: whatever gets
    // past it is below that and fits the cast.
    if (v >= static_cast<float>(high)) return high;
    return static_cast<int>(v);
}

// A channel missing from the file is 0, so a dictionary without a start colour gives transparent
// black, not the white the member starts with.
Color4F colour(const ValueMap& d, const std::string& prefix) {
    return {number(d, (prefix + "Red").c_str()), number(d, (prefix + "Green").c_str()),
            number(d, (prefix + "Blue").c_str()), number(d, (prefix + "Alpha").c_str())};
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Each channel gets its own draw, so hue varies as well as brightness. The braces evaluate left to
// right, which fixes the order of the draws as r, g, b, a.
Color4F randomAround(const Color4F& c, const Color4F& var, Random* r) {
    return {clamp01(c.r + var.r * r->nextMinus1To1()), clamp01(c.g + var.g * r->nextMinus1To1()),
            clamp01(c.b + var.b * r->nextMinus1To1()), clamp01(c.a + var.a * r->nextMinus1To1())};
}

// "fx/fire.plist" gives "fx"; a path without a slash gives an empty string, which
// initWithDictionary takes as having no directory to look in.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>([&](ParticleSystem& p) { return p.initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary,
                                                     const std::string& directory) {
    return createAutoreleased<ParticleSystem>(
        [&](ParticleSystem& p) { return p.initWithDictionary(dictionary, directory); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned count) {
    return createAutoreleased<ParticleSystem>(
        [&](ParticleSystem& p) { return p.initWithTotalParticles(count); });
}

// Also the first step of the other init methods. The dot set here is a placeholder that
// initWithDictionary replaces when it finds a picture.
bool ParticleSystem::initWithTotalParticles(unsigned count) {
    if (!Node::init()) return false;
    setTotalParticles(count);
    setTexture(nullptr);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plistFile);
    // The resolved path serves only to find the directory for the texture; the dictionary is
    // looked up under the name as given.
    ValueMap dictionary = PlistReader::cachedDictionaryFromFile(plistFile);
    if (dictionary.empty()) return false;
    return initWithDictionary(dictionary, directoryOf(full));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory) {
    // This key decides whether the dictionary counts as a particle file at all. A value of 0 is
    // accepted, but update then never has room for a birth.
    if (d.find("maxParticles") == d.end()) return false;
    int maxParticles = wholeNumber(d, "maxParticles", 0, 0, MAX_PARTICLES);
    if (!initWithTotalParticles(static_cast<unsigned>(maxParticles))) return false;

    // From here on a missing key overwrites the member's default, mostly with 0. A file without a
    // finish size therefore shrinks its particles to nothing; only -1 keeps the start size.
    duration_ = number(d, "duration", DURATION_INFINITY);
    life_ = std::max(0.f, number(d, "particleLifespan"));
    lifeVar_ = number(d, "particleLifespanVariance");
    angle_ = number(d, "angle");
    angleVar_ = number(d, "angleVariance");
    speed_ = number(d, "speed");
    speedVar_ = number(d, "speedVariance");
    gravity_ = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    posVar_ = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    startSize_ = number(d, "startParticleSize");
    startSizeVar_ = number(d, "startParticleSizeVariance");
    endSize_ = number(d, "finishParticleSize");
    endSizeVar_ = number(d, "finishParticleSizeVariance");
    startSpin_ = number(d, "rotationStart");
    startSpinVar_ = number(d, "rotationStartVariance");
    endSpin_ = number(d, "rotationEnd");
    endSpinVar_ = number(d, "rotationEndVariance");
    startColor_ = colour(d, "startColor");
    startColorVar_ = colour(d, "startColorVariance");
    endColor_ = colour(d, "finishColor");
    endColorVar_ = colour(d, "finishColorVariance");
    const int intMax = std::numeric_limits<int>::max();
    blend_.src = wholeNumber(d, "blendFuncSource", 770, -intMax, intMax);
    blend_.dst = wholeNumber(d, "blendFuncDestination", 771, -intMax, intMax);
    // Without a rate in the file, births are spread so that the emitter just stays full: 200
    // particles living 4 seconds give 50 births a second. A lifespan of 0 gives rate 0, which
    // update treats as no emission.
    auto rate = d.find("emissionRate");
    if (rate != d.end())
        emissionRate_ = rate->second.asFloat();
    else
        emissionRate_ = life_ > 0 ? totalParticles_ / life_ : 0;

    // The picture next to the particle file wins over one of the same name in the resources.
    auto textureName = d.find("textureFileName");
    // Stays null when the file names no picture or neither place has it; setTexture then falls
    // back to the dot.
    Texture2D* texture = nullptr;
    if (textureName != d.end() && !textureName->second.asString().empty()) {
        const std::string name = textureName->second.asString();
        FileUtils* files = FileUtils::getInstance();
        std::string beside = directory.empty() ? std::string() : directory + "/" + name;
        if (!beside.empty() && files->isFileExist(beside))
            texture = TextureCache::getInstance()->addImage(beside);
        else if (!files->fullPathForFilename(name).empty())
            texture = TextureCache::getInstance()->addImage(name);
    }
    setTexture(texture);
    return true;
}

// Shrinking drops the particles at the end of the vector at once. The reserve lets births up to
// the total happen without moving the storage.
void ParticleSystem::setTotalParticles(unsigned count) {
    totalParticles_ = count;
    if (particles_.size() > count) particles_.resize(count);
    particles_.reserve(count);
}

// Built on first use and then found in the cache under its key, so systems share one dot.
Texture2D* ParticleSystem::defaultTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* t = cache->textureForKey(DEFAULT_TEXTURE_KEY)) return t;
    const int size = 32;
    std::vector<std::uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1, with the middle of the picture at 0. Squaring the
            // falloff softens the rim: halfway out a is 0.5 and the alpha byte 63. In the corners
            // r exceeds 1 and the clamp makes them fully transparent.
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = clamp01(1 - r);
            std::uint8_t* p = &px[(y * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * a * 255);
        }
    }
    Texture2D* t = Texture2D::createWithPixels(size, size, std::move(px));
    if (t) cache->addTexture(DEFAULT_TEXTURE_KEY, t);
    return t;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = texture ? texture : defaultTexture();
}

// Draws the start and end values once and stores the difference as a change per second, so update
// only has to add. The draws advance the shared Random, so adding or reordering them changes what
// later draws return.
void ParticleSystem::addParticle(const Vec2& birthWorld) {
    Random* r = Random::shared();
    Particle p;
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * r->nextMinus1To1());
    // Must come before the divisions by timeToLive below. The caller still counts this as a birth
    // and lowers its counter.
    if (p.timeToLive <= 0) return;
    p.position = Vec2(posVar_.x * r->nextMinus1To1(), posVar_.y * r->nextMinus1To1());
    p.birthWorld = birthWorld;

    Color4F start = randomAround(startColor_, startColorVar_, r);
    Color4F end = randomAround(endColor_, endColorVar_, r);
    p.color = start;
    // An alpha going from 1 to 0 over 2 seconds changes by -0.5 a second.
    p.deltaColor = {(end.r - start.r) / p.timeToLive, (end.g - start.g) / p.timeToLive,
                    (end.b - start.b) / p.timeToLive, (end.a - start.a) / p.timeToLive};

    p.size = std::max(0.f, startSize_ + startSizeVar_ * r->nextMinus1To1());
    // An exact comparison with the marker value; endSizeVar_ has no effect in this case.
    if (endSize_ == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.f, endSize_ + endSizeVar_ * r->nextMinus1To1());
        p.deltaSize = (endSize - p.size) / p.timeToLive;
    }

    float startSpin = startSpin_ + startSpinVar_ * r->nextMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * r->nextMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / p.timeToLive;

    float angle = (angle_ + angleVar_ * r->nextMinus1To1()) * DEG_TO_RAD;
    float speed = speed_ + speedVar_ * r->nextMinus1To1();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        // Despite its name this is the time between two births in seconds. At 50 births a second
        // it is 0.02: a frame of 0.016 gives none, the next brings the counter to 0.032, gives one
        // birth and carries 0.012 over.
        float rate = 1.0f / emissionRate_;
        // One frame's worth at most, so a long pause does not burst out everything at once.
        emitCounter_ = std::min(emitCounter_ + dt, std::max(rate, dt) + rate);
        // Births that die at once add nothing, and a tiny rate may not even lower the counter:
        // no more tries than the emitter has room for, or such a file would spin here for ever.
        unsigned tries = 0;
        // Where the emitter stands in the world, the same for every birth of this frame.
        Vec2 birthWorld;
        // The world position is worked out only when a birth really happens, so frames without one
        // skip the conversion.
        bool placed = false;
        while (particles_.size() < totalParticles_ && emitCounter_ >= rate && tries++ < totalParticles_) {
            if (!placed) {
                birthWorld = convertToWorldSpaceAR(Vec2::ZERO);
                placed = true;
            }
            addParticle(birthWorld);
            emitCounter_ -= rate;
        }
        // While the emitter is full, at most one birth is saved up, so places that become free are
        // not filled from a long backlog.
        if (particles_.size() >= totalParticles_) emitCounter_ = std::min(emitCounter_, rate);
    }
    if (active_) {
        elapsed_ += dt;
        if (duration_ != DURATION_INFINITY && elapsed_ > duration_) stopSystem();
    }

    // Particles born above are aged by the same dt in their first frame.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter for drawing additive sparks and small debris; swap-remove.
            particles_[i] = particles_.back();
            particles_.pop_back();
            // i stays where it is, because the particle just moved into this slot has not been
            // aged yet.
            continue;
        }
        // Velocity changes before position, so gravity already counts in this step: from rest,
        // -100 over 0.1 seconds gives velocity -10 and a move of -1.
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish_) finish();
}

// Clearing the flag keeps update from coming here again. resetSystem restores neither the flag nor
// the schedule.
void ParticleSystem::finish() {
    autoRemoveOnFinish_ = false;
    unscheduleUpdate();
    if (!getParent()) return;
    // Removal happens inside this node's own update; keep it alive until the frame ends.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

// Clearing the counter drops any part of a birth saved so far. With active_ false, update skips
// births and the clock until resetSystem is called.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
    if (particles_.empty() || !texture_) return;
    // Takes birth points into the node's present space, so that applying world below brings them
    // back to where they were. The offset from the birth point does follow the node's present
    // rotation and scale.
    const AffineTransform toNode = worldToNodeTransform();
    const float opacity = getDisplayedOpacity() / 255.f;
    vertices_.clear();
    vertices_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        // The birth point stays put in the world while the emitter moves on.
        Vec2 centre = toNode.apply(p.birthWorld) + p.position;
        float half = p.size / 2;
        // Spin is clockwise on screen, like node rotation.
        float rad = -p.rotation * DEG_TO_RAD;
        // ax and ay are half edges at right angles. Size 8 without spin gives (4, 0) and (0, 4); a
        // spin of 90 turns ax to (0, -4), which is clockwise with y pointing up.
        Vec2 ax = Vec2(std::cos(rad), std::sin(rad)) * half;
        Vec2 ay = Vec2(-std::sin(rad), std::cos(rad)) * half;
        Vec2 corner[4] = {centre - ax - ay, centre + ax - ay, centre - ax + ay, centre + ax + ay};
        const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        Color4F c = p.color;
        c.a = clamp01(c.a) * opacity;
        Color4B b = c.toColor4B();
        DrawColor color{b.r, b.g, b.b, b.a};
        // Two triangles sharing the diagonal between corners 1 and 2, both wound the same way.
        const int order[6] = {0, 1, 2, 1, 3, 2};
        for (int k : order) {
            Vec2 w = world.apply(corner[k]);
            vertices_.push_back({w.x, w.y, color, uv[k][0], uv[k][1]});
        }
    }
    renderer.drawTriangles(texture_.get(), vertices_.data(), vertices_.size(), blend_);
}

}  // namespace engine
