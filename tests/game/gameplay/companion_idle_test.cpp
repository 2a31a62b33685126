// The caged companion's idle loop: every round draws one pause from the shared random source and
// lasts exactly that long (plus the cage animation, not loaded here), round after round; a freed
// cage draws no more. Stored solutions replay only while these draws come on the same frames.
#include <box2d/box2d.h>

#include <vector>

#include "CNCompanion.h"
#include "GameplayTest.h"

namespace {

// True when both sources give the same next numbers.
bool sameState(const engine::Random& a, const engine::Random& b) {
    engine::Random x = a, y = b;
    for (int i = 0; i < 4; ++i)
        if (x.nextFloat01() != y.nextFloat01()) return false;
    return true;
}

// How many draws the shared source has made since it stood at `start`; -1 past `limit`.
int drawsSince(const engine::Random& start, int limit) {
    engine::Random probe = start;
    for (int n = 0; n <= limit; ++n) {
        if (sameState(probe, *engine::Random::shared())) return n;
        probe.nextFloat01();
    }
    return -1;
}

// Frames a pause of `seconds` lasts when stepped by `dt`, as the action manager steps it.
int framesOf(float seconds, float dt) {
    double elapsed = 0;
    int frames = 0;
    do {
        elapsed += dt;
        ++frames;
    } while (elapsed + 1e-4 < seconds);
    return frames;
}

class CompanionIdleTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        engine::Random::shared()->setSeed(7);
        start = *engine::Random::shared();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        driver.runFrame();
        cage = CNCompanion::create(world, engine::Vec2(240, 100), 0);
        scene->addChild(cage);
    }

    b2World world{b2Vec2(0, 0)};
    engine::Random start;
    engine::Scene* scene = nullptr;
    CNCompanion* cage = nullptr;
};

TEST_F(CompanionIdleTest, EveryRoundDrawsOnePauseAndLastsIt) {
    ASSERT_NE(cage, nullptr);
    const float dt = engine::Director::getInstance()->getDeltaTime();
    engine::Random expected = start;
    std::vector<int> wanted;  // frames between one draw and the next
    float pause = expected.nextFloat(0, 4);
    for (int round = 0; round < 12; ++round) {
        wanted.push_back(framesOf(pause, dt));
        pause = expected.nextFloat(0, 4);
    }

    ASSERT_EQ(drawsSince(start, 1), 1);  // the first round starts with the cage
    std::vector<int> seen;
    int draws = 1, last = 0;
    for (int frame = 1; seen.size() < wanted.size() && frame < 12 * 4 * 60 + 60; ++frame) {
        driver.runFrame();
        const int now = drawsSince(start, draws + 2);
        ASSERT_GE(now, draws) << "frame " << frame;
        ASSERT_LE(now, draws + 1) << "two rounds on frame " << frame;
        if (now > draws) {
            seen.push_back(frame - last);
            last = frame;
            draws = now;
        }
    }
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(cage->getNumberOfRunningActions(), 1u);
}

TEST_F(CompanionIdleTest, AFreedCageDrawsNoMore) {
    ASSERT_NE(cage, nullptr);
    engine::RefPtr<CNCompanion> keep(cage);
    driver.runFrames(200);
    const engine::Random before = *engine::Random::shared();
    cage->setHitPoints(0);
    driver.runFrames(600);
    EXPECT_TRUE(sameState(before, *engine::Random::shared()));
    EXPECT_EQ(cage->getPhysicsBody(), nullptr);
}

}  // namespace
