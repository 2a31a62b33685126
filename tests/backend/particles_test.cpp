// Particle emitters and motion streaks: emission, lifetime, self-removal, the plist keys, and
// what reaches the painter.
#include <gtest/gtest.h>

#include <cmath>

#include "backend/ShellFixture.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleSystem.h"

using engine::MotionStreak;
using engine::ParticleSystem;
using engine::Vec2;

namespace {

// Tests emitters and streaks by stepping a scene frame by frame through the shared fixture. Each
// case configures a node, adds it to the scene, runs a number of frames and then checks the node's
// own state or the triangles recorded from one drawn frame. The expected numbers rest on a frame
// of 1/60 second, so frame counts stand for spans of time. The spark file supplies the emitter
// settings for the plist and self-removal cases, while the other cases build theirs in code.
const std::string SPARK = std::string(VEXMOOR_FIXTURES_DIR) + "/backend/spark.plist";

class ParticlesTest : public ShellFixture {};

TEST_F(ParticlesTest, ReadsThePlistKeys) {
    ParticleSystem* p = ParticleSystem::create(SPARK);
    ASSERT_NE(p, nullptr);
    // Ten particles living 0.5 s each give the emission rate expected below: 10 / 0.5 = 20 a
    // second.
    EXPECT_EQ(p->getTotalParticles(), 10u);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.1f);
    EXPECT_FLOAT_EQ(p->getLife(), 0.5f);
    EXPECT_FLOAT_EQ(p->getSpeed(), 60);
    // No "emissionRate": as many per second as keep the maximum alive.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20);
    EXPECT_FLOAT_EQ(p->getStartColor().g, 0.5f);
    EXPECT_FLOAT_EQ(p->getEndColor().a, 0);
    // The pair 770 and 1 is the one the SDL painter turns into its additive mode.
    EXPECT_EQ(p->getBlendFunc().src, 770);
    EXPECT_EQ(p->getBlendFunc().dst, 1);
    // The picture is missing: the soft dot stands in, without a missing-file box.
    EXPECT_EQ(p->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

TEST_F(ParticlesTest, MissingOrMalformedFilesGiveNoEmitter) {
    // The missing file is asked for on purpose, so popups are switched off first.
    engine::FileUtils::getInstance()->setPopupNotify(false);
    EXPECT_EQ(ParticleSystem::create("no-such-effect.plist"), nullptr);
    // A well-formed dictionary that holds no emitter settings must be refused as well.
    engine::ValueMap notParticles{{"frames", engine::Value(3)}};
    EXPECT_EQ(ParticleSystem::createWithDictionary(notParticles, ""), nullptr);
}

TEST_F(ParticlesTest, DamagedNumbersNeitherCrashNorExhaustMemory) {
    // The values are too large, negative, infinite or not a number. Converting such a double
    // straight to an integer type that can't hold it is undefined in C++, so they have to be
    // bounded before they are used as counts or blend factors.
    engine::ValueMap d{
        {"maxParticles", engine::Value(1e12)},    {"particleLifespan", engine::Value(std::nan(""))},
        {"emissionRate", engine::Value(1e30)},    {"speed", engine::Value(1e38)},
        {"startParticleSize", engine::Value(-5)}, {"duration", engine::Value(HUGE_VAL)},
        {"blendFuncSource", engine::Value(1e20)}, {"angle", engine::Value(-HUGE_VAL)}};
    ParticleSystem* p = ParticleSystem::createWithDictionary(d, "");
    ASSERT_NE(p, nullptr);
    EXPECT_LE(p->getTotalParticles(), 100000u);
    EXPECT_EQ(p->getDuration(), ParticleSystem::DURATION_INFINITY);
    // The dictionary's lifespan was not a number, so a usable one is set before the emitter runs
    // with its huge rate. The particle count must then stop at the maximum.
    p->setLife(1);
    scene_->addChild(p);
    driver_->runFrames(3);
    EXPECT_LE(p->getParticleCount(), p->getTotalParticles());
}

TEST_F(ParticlesTest, EmitsMovesAndDiesOnStage) {
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(50);
    // At 60 a second each frame of 1/60 s emits one particle, which makes the counts below
    // predictable.
    p->setEmissionRate(60);
    p->setLife(0.25f);
    p->setSpeed(60);
    p->setAngle(90);
    p->setPosition(Vec2(100, 100));
    scene_->addChild(p);
    driver_->runFrame();
    ASSERT_EQ(p->getParticleCount(), 1u);
    // One frame at 60 points a second straight up.
    EXPECT_NEAR(p->particles()[0].position.y, 1, 1e-3);
    // Stored positions leave out the emitter's own (100, 100), so a particle moving straight up
    // keeps x at 0.
    EXPECT_NEAR(p->particles()[0].position.x, 0, 1e-3);
    driver_->runFrames(29);
    // A quarter second of life at one a frame: about 15 alive at once.
    EXPECT_GE(p->getParticleCount(), 14u);
    EXPECT_LE(p->getParticleCount(), 16u);
    // Stopping ends emission but lets living particles run out. The youngest has about 15 frames
    // left, so 20 are enough, and without auto-removal the empty emitter stays in the scene.
    p->stopSystem();
    driver_->runFrames(20);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene_.get());
}

TEST_F(ParticlesTest, RemovesItselfWhenFinishedIfAsked) {
    // The references keep both emitters alive after the scene lets go of one, so its state can
    // still be read at the end.
    engine::RefPtr<ParticleSystem> kept = ParticleSystem::create(SPARK);
    engine::RefPtr<ParticleSystem> removed = ParticleSystem::create(SPARK);
    removed->setAutoRemoveOnFinish(true);
    scene_->addChild(kept.get());
    scene_->addChild(removed.get());
    // Three frames are 0.05 s, still inside the 0.1 s of emission. With the 45 below, 0.8 s pass,
    // more than the 0.6 s the effect needs.
    driver_->runFrames(3);
    EXPECT_GT(removed->getParticleCount(), 0u);
    // 0.1 s of emission, then 0.5 s for the last particle.
    driver_->runFrames(45);
    EXPECT_FALSE(removed->isActive());
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), scene_.get());
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
    auto run = [this]() {
        // The generator is shared, so each run has to start from the same seed.
        engine::Random::shared()->setSeed(7);
        ParticleSystem* p = ParticleSystem::createWithTotalParticles(20);
        p->setEmissionRate(120);
        p->setSpeed(50);
        p->setSpeedVar(40);
        p->setAngleVar(180);
        scene_->addChild(p);
        driver_->runFrames(5);
        // Positions are copied out before the emitter leaves the scene, as it may not outlive its
        // removal. Removing it also keeps it from drawing random numbers during the second run.
        std::vector<Vec2> out;
        for (const auto& part : p->particles()) out.push_back(part.position);
        p->removeFromParent();
        return out;
    };
    std::vector<Vec2> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

TEST_F(ParticlesTest, ParticlesStayWhereTheyWereBornAndDrawWithTheirBlend) {
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(5);
    p->setEmissionRate(60);
    p->setLife(10);
    p->setSpeed(0);
    p->setStartSize(10);
    p->setBlendFunc(engine::BlendFunc::additive());
    p->setPosition(Vec2(100, 100));
    scene_->addChild(p);
    driver_->runFrame();
    // One frame at 60 a second has emitted a single particle. Stopping here keeps a second one
    // from appearing at the new position.
    p->stopSystem();
    p->setPosition(Vec2(300, 200));
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vertices.size(), 6u);
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& v : draws[0].vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // The particle is 10 wide and centred on its birthplace: 100 - 5 = 95 and 100 + 5 = 105. Had
    // it followed the emitter, x would run from 295 to 305.
    EXPECT_NEAR(minX, 95, 1e-3);
    EXPECT_NEAR(maxX, 105, 1e-3);
    EXPECT_NEAR(minY, 95, 1e-3);
    EXPECT_NEAR(maxY, 105, 1e-3);
    EXPECT_EQ(draws[0].blend.dst, 1);
}

TEST_F(ParticlesTest, StreakFollowsAndFades) {
    // The trail fades in 0.2 s, needs 5 points of movement for a new point and is 8 wide. The cast
    // gives the null texture a definite pointer type.
    MotionStreak* s =
        MotionStreak::create(0.2f, 5, 8, engine::Color3B::WHITE, static_cast<engine::Texture2D*>(nullptr));
    ASSERT_NE(s, nullptr);
    scene_->addChild(s);
    // Moves of 2 points are below the minimum segment; 10-point moves each add a point.
    for (int i = 0; i < 3; ++i) {
        // The positions are 0, 2 and 4, so even the whole distance from the first point stays
        // under 5.
        s->setPosition(Vec2(2.f * i, 0));
        driver_->runFrame();
    }
    EXPECT_EQ(s->points().size(), 1u);
    for (int i = 1; i <= 4; ++i) {
        s->setPosition(Vec2(10.f * i, 0));
        driver_->runFrame();
    }
    // One starting point and four moves make five. The seven frames so far last about 0.12 s, less
    // than the fade time, so no point has expired.
    ASSERT_EQ(s->points().size(), 5u);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    // Four segments of two triangles; the ribbon is the stroke wide.
    EXPECT_EQ(draws[0].vertices.size(), 24u);
    float minY = 1e9, maxY = -1e9;
    for (const auto& v : draws[0].vertices) minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    EXPECT_NEAR(maxY - minY, 8, 1e-3);
    // The head is opaque, the tail fading.
    EXPECT_GT(draws[0].vertices[0].color.a, 0);
    // Vertices run from the tail to the head, hence the first is more transparent than the last.
    EXPECT_LT(draws[0].vertices[0].color.a, draws[0].vertices.back().color.a);
    // Standing still, the trail fades away within the fade time (one point stays at the head).
    driver_->runFrames(15);
    EXPECT_EQ(s->points().size(), 1u);
}

}  // namespace
