// Inputs the fuzzers found that once crashed a reader; each must now read quietly.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/PlistReader.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleSystem.h"

namespace {

// Puts the edges of two readers to the test: geometry text that runs out early, and particle
// settings far beyond what their types can hold. The geometry test calls the parser directly and
// compares each number it leaves behind. The two emitter tests go through the plist reader, build
// an emitter from the dictionary and run frames on it, so a bad number has to survive both loading
// and updating.
TEST(FuzzFindings, GeometryWithTrailingBlanksStopsAtTheEnd) {
    // Long enough to live on the heap, where reading past the end shows under the sanitizer.
    const std::string blanks(40, ' ');
    struct Case {
        std::string text;
        bool whole;
        float x, y, w, h;
    };
    // Numbers read before the text ends are kept and the rest become 0: the second row stops after
    // the 3, so it gives 1, 2, 3, 0 and a false result.
    const Case cases[] = {
        {"{{1,2},{3,4}}" + blanks, true, 1, 2, 3, 4},
        {"{{1,2},{3, \t\n" + blanks, false, 1, 2, 3, 0},
        {blanks, false, 0, 0, 0, 0},
        {"{{" + std::string(40, '\t'), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at -1 shows that the parser itself wrote each 0.
        float x = -1, y = -1, w = -1, h = -1;
        EXPECT_EQ(engine::PlistReader::parseRect(c.text, x, y, w, h), c.whole);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_FALSE(engine::PlistReader::parseVec2("{7, " + blanks, x, y));
        EXPECT_EQ(x, 7);
    }
}

TEST(FuzzFindings, ParticleNumbersBeyondTheirTypesAreKeptInRange) {
    engine::Director::getInstance()->reset();
    const engine::ValueMap file = engine::PlistReader::dictionaryFromString(
        "<plist><dict>"
        "<key>maxParticles</key><real>1e12</real>"
        "<key>particleLifespan</key><real>1</real>"
        "<key>emissionRate</key><real>1e30</real>"
        "<key>blendFuncSource</key><integer>9223372036854775807</integer>"
        "<key>blendFuncDestination</key><real>-1e20</real>"
        "</dict></plist>");
    engine::ParticleSystem* emitter = engine::ParticleSystem::createWithDictionary(file, "");
    ASSERT_NE(emitter, nullptr);
    EXPECT_GT(emitter->getTotalParticles(), 1000u);
    EXPECT_LE(emitter->getTotalParticles(), 100000u);
    EXPECT_EQ(emitter->getBlendFunc().src, 2147483647);
    EXPECT_EQ(emitter->getBlendFunc().dst, -2147483647);
    // At 1e30 births a second, one frame asks for about 1.7e28 particles, so the count must stop
    // at the capacity.
    emitter->update(1.0f / 60);
    EXPECT_LE(emitter->getParticleCount(), emitter->getTotalParticles());
    engine::AutoreleasePool::getInstance()->clear();
}

TEST(FuzzFindings, AnEmitterWhoseParticlesDieAtBirthStillReturns) {
    // A vast rate and no lifespan: every birth fails and the counter hardly moves.
    engine::Director::getInstance()->reset();
    // One frame at this rate is owed about 9.3e16 births, too many to try one by one.
    const engine::ValueMap file = engine::PlistReader::dictionaryFromString(
        "<plist><dict>"
        "<key>maxParticles</key><integer>40</integer>"
        "<key>emissionRate</key><real>5555555555555555549</real>"
        "</dict></plist>");
    engine::ParticleSystem* emitter = engine::ParticleSystem::createWithDictionary(file, "");
    ASSERT_NE(emitter, nullptr);
    for (int frame = 0; frame < 3; ++frame) emitter->update(1.0f / 60);
    EXPECT_EQ(emitter->getParticleCount(), 0u);
    engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace
