/*
 * Defines six short particle bursts and registers, for each, a settings plist and the small
 * texture it refers to. A builder function fills an Emitter, registerAll hands a copy to the asset
 * list inside a callback, and that callback has write turn it into a plist at the path it is
 * given. The link between a plist and its picture is just the texture name, so the string in the
 * builder and the one in registerAll must change together.
 */
#include "ParticleFiles.h"

#include <cmath>
#include <string>

#include "PlistWriter.h"
#include "UiKit.h"

namespace {
// A value and how far each particle may stray from it either way.
struct Spread {
    // As an example, a life of {0.3, 0.1} means 0.2 to 0.4 seconds. A variance left at zero gives
    // every particle the same value.
    double value = 0, variance = 0;
};

struct Pair {
    double x = 0, y = 0;
};

// These are the OpenGL blend factor values. A destination of kOne adds the particle's light to
// what lies behind it, so overlaps brighten; kOneMinusSrcAlpha covers the background in proportion
// to alpha.
constexpr int kSrcAlpha = 770, kOne = 1, kOneMinusSrcAlpha = 771;

// One particle file: what is emitted, for how long, how each particle moves and changes.
struct Emitter {
    std::string name, texture;
    // The builders set this to rate times duration, as in 300 * 0.08 = 24 for the spark. Their
    // shortest lives outlast the emission, so the whole burst is alive at once and needs that many
    // slots. Raise it along with the rate or duration.
    int maxParticles = 0;
    double duration = 0;  // seconds of emission (the particles then live out their lives)
    double rate = 0;      // particles a second
    Spread life;          // seconds
    Spread angle;         // degrees, 90 is straight up
    Spread speed;         // points a second
    Pair gravity;         // points a second squared
    Pair positionVariance;
    Spread startSize, endSize;          // points
    Spread startRotation, endRotation;  // degrees
    // The braces apply to endColorVariance alone. No builder sets it, so every particle ends on
    // exactly the given colour, alpha included.
    Color startColor, startColorVariance, endColor, endColorVariance{0, 0, 0, 0};
    int blendSource = kSrcAlpha, blendDestination = kOneMinusSrcAlpha;
};

// The emitter's name is not written into the plist; it serves only as the registered file name.
// The result and any error text come from the save.
bool write(const Emitter& e, const std::string& path, std::string* error) {
    PlistWriter p;
    p.beginDict();
    p.integer("maxParticles", e.maxParticles);
    p.real("duration", e.duration);
    p.real("emissionRate", e.rate);
    p.real("particleLifespan", e.life.value);
    p.real("particleLifespanVariance", e.life.variance);
    p.real("angle", e.angle.value);
    p.real("angleVariance", e.angle.variance);
    p.real("speed", e.speed.value);
    p.real("speedVariance", e.speed.variance);
    p.real("gravityx", e.gravity.x);
    p.real("gravityy", e.gravity.y);
    p.real("sourcePositionVariancex", e.positionVariance.x);
    p.real("sourcePositionVariancey", e.positionVariance.y);
    // The key names don't follow one pattern: sizes and colours use "finish" for the end members,
    // while rotation uses "rotationEnd". They are what a loader looks up, so keep the spelling
    // exact.
    p.real("startParticleSize", e.startSize.value);
    p.real("startParticleSizeVariance", e.startSize.variance);
    p.real("finishParticleSize", e.endSize.value);
    p.real("finishParticleSizeVariance", e.endSize.variance);
    p.real("rotationStart", e.startRotation.value);
    p.real("rotationStartVariance", e.startRotation.variance);
    p.real("rotationEnd", e.endRotation.value);
    p.real("rotationEndVariance", e.endRotation.variance);
    // Appends the channel to the prefix, so "startColor" yields startColorRed through
    // startColorAlpha.
    auto color = [&](const std::string& prefix, const Color& c) {
        p.real(prefix + "Red", c.r);
        p.real(prefix + "Green", c.g);
        p.real(prefix + "Blue", c.b);
        p.real(prefix + "Alpha", c.a);
    };
    color("startColor", e.startColor);
    color("startColorVariance", e.startColorVariance);
    color("finishColor", e.endColor);
    color("finishColorVariance", e.endColorVariance);
    p.integer("blendFuncSource", e.blendSource);
    p.integer("blendFuncDestination", e.blendDestination);
    p.string("textureFileName", e.texture);
    p.endDict();
    return p.save(path, error);
}

// The angle of 0 give or take 180 covers the full circle. Lives are so short that gravity hardly
// shows: 0.3 seconds at 120 is a drop of about 5 points.
Emitter spark() {
    Emitter e;
    e.name = "pe_spark.plist";
    e.texture = "pe_spark.png";
    e.maxParticles = 24;
    e.duration = 0.08;
    e.rate = 300;
    e.life = {0.3, 0.1};
    e.angle = {0, 180};
    e.speed = {90, 35};
    e.gravity = {0, -120};
    e.positionVariance = {2, 2};
    e.startSize = {9, 3};
    e.endSize = {2, 1};
    e.startRotation = {0, 0};
    e.endRotation = {0, 0};
    e.startColor = Color(1, 0.95, 0.6, 1);
    e.startColorVariance = Color(0, 0.05, 0.2, 0);
    e.endColor = Color(1, 0.5, 0.1, 0);
    e.blendSource = kSrcAlpha;
    e.blendDestination = kOne;
    return e;
}

// Shards leave between 10 and 170 degrees, so none starts downward. One going straight up at 110
// peaks after about 0.26 seconds, 14 points up, then falls to some 71 points below its start by
// 0.9 seconds.
Emitter glass() {
    Emitter e;
    e.name = "pe_glass.plist";
    e.texture = "pe_glass.png";
    e.maxParticles = 30;
    e.duration = 0.1;
    e.rate = 300;
    e.life = {0.9, 0.25};
    e.angle = {90, 80};
    e.speed = {110, 50};
    e.gravity = {0, -420};
    e.positionVariance = {10, 10};
    e.startSize = {10, 4};
    e.endSize = {6, 2};
    e.startRotation = {0, 180};
    // Start and end rotation are picked separately, so some pieces barely turn while others spin
    // by up to 540 degrees, in either direction.
    e.endRotation = {0, 360};
    e.startColor = Color(0.75, 0.93, 1, 0.95);
    e.startColorVariance = Color(0.1, 0.05, 0, 0.05);
    e.endColor = Color(0.7, 0.9, 1, 0);
    e.blendSource = kSrcAlpha;
    e.blendDestination = kOneMinusSrcAlpha;
    return e;
}

// Moves like the glass burst but a little slower and heavier, and starts from an area wider than
// it is tall.
Emitter wood() {
    Emitter e;
    e.name = "pe_wood.plist";
    e.texture = "pe_wood.png";
    e.maxParticles = 28;
    e.duration = 0.1;
    e.rate = 280;
    e.life = {0.9, 0.25};
    e.angle = {90, 80};
    e.speed = {100, 45};
    e.gravity = {0, -450};
    e.positionVariance = {10, 6};
    e.startSize = {10, 3};
    e.endSize = {7, 2};
    e.startRotation = {0, 180};
    e.endRotation = {0, 360};
    e.startColor = Color(0.8, 0.55, 0.3, 1);
    e.startColorVariance = Color(0.1, 0.08, 0.05, 0);
    e.endColor = Color(0.6, 0.4, 0.2, 0);
    e.blendSource = kSrcAlpha;
    e.blendDestination = kOneMinusSrcAlpha;
    return e;
}

// Particles are born up to 20 points from the centre on each axis, so the burst starts as a patch,
// not a point. Weak gravity lets it spread nearly evenly while it shrinks.
Emitter cover() {
    Emitter e;
    e.name = "pe_cover.plist";
    e.texture = "pe_cover.png";
    e.maxParticles = 36;
    e.duration = 0.1;
    e.rate = 360;
    e.life = {0.6, 0.2};
    e.angle = {90, 180};
    e.speed = {90, 30};
    e.gravity = {0, -60};
    e.positionVariance = {20, 20};
    e.startSize = {12, 4};
    e.endSize = {3, 2};
    e.startRotation = {0, 0};
    e.endRotation = {0, 0};
    e.startColor = Color(0.7, 0.95, 1, 0.9);
    e.startColorVariance = Color(0.1, 0.05, 0, 0.1);
    e.endColor = Color(0.6, 0.9, 1, 0);
    e.blendSource = kSrcAlpha;
    e.blendDestination = kOneMinusSrcAlpha;
    return e;
}

// A narrow cone around 0 degrees, which points right. Unlike the other bursts it grows, from 16 to
// 30, and its slightly positive gravity lifts it as it fades to grey, like smoke.
Emitter gunfire() {
    Emitter e;
    e.name = "pe_gunfire.plist";
    e.texture = "pe_gunfire.png";
    e.maxParticles = 30;
    e.duration = 0.1;
    e.rate = 300;
    e.life = {0.35, 0.1};
    e.angle = {0, 15};
    e.speed = {120, 40};
    e.gravity = {0, 20};
    e.positionVariance = {2, 2};
    e.startSize = {16, 5};
    e.endSize = {30, 6};
    e.startRotation = {0, 90};
    e.endRotation = {0, 90};
    e.startColor = Color(1, 0.85, 0.4, 1);
    e.startColorVariance = Color(0, 0.1, 0.1, 0);
    e.endColor = Color(0.6, 0.55, 0.55, 0);
    e.blendSource = kSrcAlpha;
    e.blendDestination = kOne;
    return e;
}

Emitter star() {
    Emitter e;
    e.name = "pe_star.plist";
    e.texture = "pe_star.png";
    e.maxParticles = 20;
    // 130 a second for 0.15 seconds is 19.5 particles, hence the cap of 20.
    e.duration = 0.15;
    e.rate = 130;
    e.life = {0.8, 0.2};
    e.angle = {90, 180};
    e.speed = {70, 30};
    e.gravity = {0, -80};
    e.positionVariance = {6, 6};
    e.startSize = {16, 5};
    e.endSize = {4, 2};
    e.startRotation = {0, 180};
    e.endRotation = {0, 360};
    e.startColor = Color(1, 0.9, 0.35, 1);
    e.startColorVariance = Color(0, 0.08, 0.2, 0);
    e.endColor = Color(1, 0.7, 0.2, 0);
    e.blendSource = kSrcAlpha;
    e.blendDestination = kOne;
    return e;
}

// The radius comes from the width alone, so the picture should be square. Fading to the same
// colour at zero alpha, right at the edge, avoids both a dark fringe and a visible square border.
void glow(Canvas& c, const Color& core) {
    double r = c.width() / 2.0;
    c.circle(r, r, r);
    c.radial(core, core.withAlpha(0), r, r, r);
}
}  // namespace

void ParticleFiles::registerAll(AssetList& l) {
    const Emitter emitters[] = {spark(), glass(), wood(), cover(), gunfire(), star()};
    // The callback captures its emitter by value because the array is gone once registerAll
    // returns. A reference would dangle if the list ran the callback later.
    for (const auto& e : emitters)
        l.file(e.name, [e](const std::string& path, std::string* err) { return write(e, path, err); });

    // The glow goes down first so that the white star stays crisp on top of it.
    l.picture("pe_spark.png", 16, 16, [](Canvas& c, Rng&) {
        glow(c, Color(1, 1, 0.9, 1));
        c.star(8, 8, 7.5, 1.6, 4);
        c.fill(Color(1, 1, 1));
    });
    l.picture("pe_glass.png", 12, 12, [](Canvas& c, Rng&) {
        c.polygon({{1, 11}, {6, 1}, {11, 8}});
        c.body(Color(0.75, 0.93, 1, 0.85), 0.6, 0.3);
        c.gloss(0.6);
    });
    l.picture("pe_wood.png", 12, 8, [](Canvas& c, Rng&) {
        c.polygon({{0.5, 4}, {3, 1}, {11.5, 2.5}, {10, 6}, {2, 7}});
        c.body(Color::hex(0xc08040), 0.6, 0.25);
    });
    // The fill is fainter in the middle (alpha 0.2) than at the rim (0.8), which makes the disc
    // read as a hollow bubble; the small off-centre dot is its highlight.
    l.picture("pe_cover.png", 16, 16, [](Canvas& c, Rng&) {
        c.circle(8, 8, 6.5);
        c.radial(Color(0.8, 1, 1, 0.2), Color(0.5, 0.85, 1, 0.8), 8, 8, 6.5);
        c.stroke(Color(0.9, 1, 1, 0.9), 1);
        c.circle(5.5, 5.5, 1.5);
        c.fill(Color(1, 1, 1, 0.9));
    });
    l.picture("pe_gunfire.png", 24, 24, [](Canvas& c, Rng&) { glow(c, Color(1, 0.75, 0.3, 1)); });
    l.picture("pe_star.png", 24, 24,
              [](Canvas& c, Rng&) { UiKit::star(c, 12, 12.5, 22, Color::hex(0xffd23a)); });
}
