#include "ParticleFiles.h"

#include <cmath>
#include <string>

#include "PlistWriter.h"
#include "UiKit.h"

namespace {
struct Emitter {
    std::string name, texture;
    int maxParticles;
    double duration, rate, life, lifeVar, angle, angleVar, speed, speedVar, gravityX, gravityY;
    double posVarX, posVarY, startSize, startSizeVar, endSize, endSizeVar;
    double rotStart, rotStartVar, rotEnd, rotEndVar;
    Color start, startVar, end, endVar;
    int blendSrc, blendDst;
};

constexpr int kSrcAlpha = 770, kOne = 1, kOneMinusSrcAlpha = 771;

bool write(const Emitter& e, const std::string& path, std::string* error) {
    PlistWriter p;
    p.beginDict();
    p.integer("maxParticles", e.maxParticles);
    p.real("duration", e.duration);
    p.real("emissionRate", e.rate);
    p.real("particleLifespan", e.life);
    p.real("particleLifespanVariance", e.lifeVar);
    p.real("angle", e.angle);
    p.real("angleVariance", e.angleVar);
    p.real("speed", e.speed);
    p.real("speedVariance", e.speedVar);
    p.real("gravityx", e.gravityX);
    p.real("gravityy", e.gravityY);
    p.real("sourcePositionVariancex", e.posVarX);
    p.real("sourcePositionVariancey", e.posVarY);
    p.real("startParticleSize", e.startSize);
    p.real("startParticleSizeVariance", e.startSizeVar);
    p.real("finishParticleSize", e.endSize);
    p.real("finishParticleSizeVariance", e.endSizeVar);
    p.real("rotationStart", e.rotStart);
    p.real("rotationStartVariance", e.rotStartVar);
    p.real("rotationEnd", e.rotEnd);
    p.real("rotationEndVariance", e.rotEndVar);
    auto color = [&](const std::string& prefix, const Color& c) {
        p.real(prefix + "Red", c.r);
        p.real(prefix + "Green", c.g);
        p.real(prefix + "Blue", c.b);
        p.real(prefix + "Alpha", c.a);
    };
    color("startColor", e.start);
    color("startColorVariance", e.startVar);
    color("finishColor", e.end);
    color("finishColorVariance", e.endVar);
    p.integer("blendFuncSource", e.blendSrc);
    p.integer("blendFuncDestination", e.blendDst);
    p.string("textureFileName", e.texture);
    p.endDict();
    return p.save(path, error);
}

void glow(Canvas& c, const Color& core) {
    double r = c.width() / 2.0;
    c.circle(r, r, r);
    c.radial(core, core.withAlpha(0), r, r, r);
}
}  // namespace

void ParticleFiles::registerAll(AssetList& l) {
    const Color none(0, 0, 0, 0);
    const Emitter emitters[] = {
        {"pe_spark.plist",
         "pe_spark.png",
         24,
         0.08,
         300,
         0.3,
         0.1,
         0,
         180,
         90,
         35,
         0,
         -120,
         2,
         2,
         9,
         3,
         2,
         1,
         0,
         0,
         0,
         0,
         Color(1, 0.95, 0.6, 1),
         Color(0, 0.05, 0.2, 0),
         Color(1, 0.5, 0.1, 0),
         none,
         kSrcAlpha,
         kOne},
        {"pe_glass.plist",
         "pe_glass.png",
         30,
         0.1,
         300,
         0.9,
         0.25,
         90,
         80,
         110,
         50,
         0,
         -420,
         10,
         10,
         10,
         4,
         6,
         2,
         0,
         180,
         0,
         360,
         Color(0.75, 0.93, 1, 0.95),
         Color(0.1, 0.05, 0, 0.05),
         Color(0.7, 0.9, 1, 0),
         none,
         kSrcAlpha,
         kOneMinusSrcAlpha},
        {"pe_wood.plist",
         "pe_wood.png",
         28,
         0.1,
         280,
         0.9,
         0.25,
         90,
         80,
         100,
         45,
         0,
         -450,
         10,
         6,
         10,
         3,
         7,
         2,
         0,
         180,
         0,
         360,
         Color(0.8, 0.55, 0.3, 1),
         Color(0.1, 0.08, 0.05, 0),
         Color(0.6, 0.4, 0.2, 0),
         none,
         kSrcAlpha,
         kOneMinusSrcAlpha},
        {"pe_cover.plist",
         "pe_cover.png",
         36,
         0.1,
         360,
         0.6,
         0.2,
         90,
         180,
         90,
         30,
         0,
         -60,
         20,
         20,
         12,
         4,
         3,
         2,
         0,
         0,
         0,
         0,
         Color(0.7, 0.95, 1, 0.9),
         Color(0.1, 0.05, 0, 0.1),
         Color(0.6, 0.9, 1, 0),
         none,
         kSrcAlpha,
         kOneMinusSrcAlpha},
        {"pe_gunfire.plist",
         "pe_gunfire.png",
         30,
         0.1,
         300,
         0.35,
         0.1,
         0,
         15,
         120,
         40,
         0,
         20,
         2,
         2,
         16,
         5,
         30,
         6,
         0,
         90,
         0,
         90,
         Color(1, 0.85, 0.4, 1),
         Color(0, 0.1, 0.1, 0),
         Color(0.6, 0.55, 0.55, 0),
         none,
         kSrcAlpha,
         kOne},
        {"pe_star.plist",
         "pe_star.png",
         20,
         0.15,
         130,
         0.8,
         0.2,
         90,
         180,
         70,
         30,
         0,
         -80,
         6,
         6,
         16,
         5,
         4,
         2,
         0,
         180,
         0,
         360,
         Color(1, 0.9, 0.35, 1),
         Color(0, 0.08, 0.2, 0),
         Color(1, 0.7, 0.2, 0),
         none,
         kSrcAlpha,
         kOne},
    };
    for (const auto& e : emitters)
        l.file(e.name, [e](const std::string& path, std::string* err) { return write(e, path, err); });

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
