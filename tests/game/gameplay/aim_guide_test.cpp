// The aim guide: its switch, and its paths against the weapons' real flights — a dart's straight
// line up to its first rebound (off a block in its way, and the triple dart's three), a bomb's
// and a stab's fall up to the first thing they touch.
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "CNLevelBuilder.h"
#include "CNAimGuide.h"
#include "CNBarrier.h"
#include "CNRole.h"
#include "CNWeapon.h"
#include "GameplayTest.h"

namespace {

using Phase = engine::TouchDispatcher::Phase;

// One weapon body's positions (layer points) and velocities, one entry a frame.
struct Flight {
    std::vector<engine::Vec2> at;
    std::vector<b2Vec2> velocity;
};

float distanceToSegment(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b) {
    const engine::Vec2 ab = b - a;
    const float t =
        std::fmax(0.0f, std::fmin(1.0f, ((p - a).x * ab.x + (p - a).y * ab.y) / ab.lengthSquared()));
    return p.distance(a + ab * t);
}

class AimGuideTest : public GameplayTest {
protected:
    // The character at (60, 80); "weapons": a caged companion at (400, 60), a dart, a triple
    // dart, a bomb, a stab, ...; "falls": the companion at (440, 290), out of the bomb's way, a
    // bomb and a stab.
    LevelLayer* start(bool guide, const char* level = "weapons") {
        engine::UserDefault::getInstance()->setBoolForKey(CNAimGuide::kSettingKey, guide);
        LevelLayer* layer = startLevel(level);
        driver.runFrame();
        return layer;
    }
    // Presses with the mouse at `target` (the aim is exactly there), keeps the guide's paths, lets
    // go, and follows every weapon the throw makes until each has ended.
    std::vector<Flight> aimAndThrow(LevelLayer* layer, const engine::Vec2& target,
                                    std::vector<CNAimCast::Path>* predicted) {
        engine::Director* director = engine::Director::getInstance();
        director->queueTouch(Phase::BEGAN, 0, target, engine::Touch::Source::MOUSE);
        driver.runFrame();
        CNAimGuide* guide = layer->getRole()->getAimGuide();
        *predicted = guide ? guide->getPaths() : std::vector<CNAimCast::Path>();
        director->queueTouch(Phase::ENDED, 0, target, engine::Touch::Source::MOUSE);
        std::vector<engine::RefPtr<CNWeapon>> weapons;
        std::vector<Flight> flights;
        for (int frame = 0; frame < 600; ++frame) {
            driver.runFrame();
            for (int tag : {LevelLayer::DARTS, LevelLayer::BOMBS, LevelLayer::STABS}) {
                for (engine::Node* child : layer->getChildByTag(tag)->getChildren()) {
                    auto* weapon = dynamic_cast<CNWeapon*>(child);
                    bool known = false;
                    for (auto& w : weapons) known = known || w.get() == weapon;
                    if (weapon && !known) {
                        weapons.push_back(weapon);
                        flights.emplace_back();
                    }
                }
            }
            bool flying = false;
            for (std::size_t i = 0; i < weapons.size(); ++i) {
                b2Body* body = weapons[i]->getPhysicsBody();
                if (!body) continue;
                flying = true;
                flights[i].at.push_back(CNConvertToScene(body->GetPosition()));
                flights[i].velocity.push_back(body->GetLinearVelocity());
            }
            if (!weapons.empty() && !flying) break;
        }
        driver.runFrames(60);
        return flights;
    }

    // A dart's first rebound point: where its first line (from the hand) meets its second.
    static engine::Vec2 firstRebound(const Flight& f, const engine::Vec2& from) {
        b2Vec2 d = f.velocity.front();
        d.Normalize();
        for (std::size_t k = 1; k < f.velocity.size(); ++k) {
            b2Vec2 e = f.velocity[k];
            e.Normalize();
            if (b2Dot(d, e) > 0.9999f) continue;
            // from + t d = at[k] - s e
            const engine::Vec2 p = f.at[k] - from;
            const float cross = d.x * -e.y - d.y * -e.x;
            const float t = (p.x * -e.y - p.y * -e.x) / cross;
            return from + engine::Vec2(d.x * t, d.y * t);
        }
        return engine::Vec2(NAN, NAN);
    }
};

TEST_F(AimGuideTest, OffByDefaultOnItTakesTheEyeLinesPlaceWhileAiming) {
    EXPECT_FALSE(CNAimGuide::isEnabled());
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        LevelLayer* layer = start(on);
        CNRole* role = layer->getRole();
        ASSERT_EQ(role->getAimGuide() != nullptr, on);
        driver.touchDown(engine::Vec2(300, 250));
        driver.runFrame();
        EXPECT_EQ(role->getEyeLine()->isVisible(), !on);
        if (on) {
            EXPECT_TRUE(role->getAimGuide()->isVisible());
            EXPECT_GT(role->getAimGuide()->visibleDots(), 10u);
        }
        driver.touchUp(engine::Vec2(300, 250));
        driver.runFrame();
        if (on) {
            EXPECT_FALSE(role->getAimGuide()->isVisible());
        }
    }
}

TEST_F(AimGuideTest, DartPathsEndWhereTheDartsFirstRebound) {
    LevelLayer* layer = start(true);
    // A stone block in the single dart's way, held where it is when hit.
    CNBarrier* block = CNLevelBuilder(*layer).createBarrier(engine::Vec2(200, 200), 30, 3, 5);
    ASSERT_NE(block, nullptr);
    block->getPhysicsBody()->SetType(b2_staticBody);
    const engine::Vec2 hand = layer->getRole()->getPosition();
    const struct {
        engine::Vec2 target;
        std::size_t darts;
    } throws[] = {{{200, 200}, 1}, {{300, 180}, 3}};
    for (const auto& t : throws) {
        std::vector<CNAimCast::Path> predicted;
        std::vector<Flight> flights = aimAndThrow(layer, t.target, &predicted);
        ASSERT_EQ(predicted.size(), t.darts);
        ASSERT_EQ(flights.size(), t.darts);
        for (std::size_t i = 0; i < t.darts; ++i) {
            ASSERT_TRUE(predicted[i].touches);
            const engine::Vec2 rebound = firstRebound(flights[i], hand);
            EXPECT_LT(predicted[i].points.back().distance(rebound), 2.0f)
                << "dart " << i << " predicted (" << predicted[i].points.back().x << ", "
                << predicted[i].points.back().y << ") real (" << rebound.x << ", " << rebound.y << ")";
        }
        if (t.darts == 1) {
            // It met the block, not the wall behind it.
            EXPECT_LT(predicted[0].points.back().distance(engine::Vec2(200, 200)), 40.0f);
        }
    }
}

TEST_F(AimGuideTest, FallingPathsFollowTheBombAndTheStabToTheirFirstTouch) {
    LevelLayer* layer = start(true, "falls");
    for (const engine::Vec2 target : {engine::Vec2(100, 200), engine::Vec2(120, 100)}) {
        std::vector<CNAimCast::Path> predicted;
        std::vector<Flight> flights = aimAndThrow(layer, target, &predicted);
        ASSERT_EQ(predicted.size(), 1u);
        ASSERT_EQ(flights.size(), 1u);
        const std::vector<engine::Vec2>& arc = predicted[0].points;
        const std::vector<engine::Vec2>& real = flights[0].at;
        ASSERT_TRUE(predicted[0].touches);
        ASSERT_GT(arc.size(), 10u);
        // The first frame's position is one world step from the hand.
        const std::size_t offset = real.front().distance(arc[1]) < real.front().distance(arc[0]) ? 1 : 0;
        // Frame by frame the same fall...
        std::size_t k = 0;
        while (k < real.size() && k + offset + 1 < arc.size() && real[k].distance(arc[k + offset]) < 0.5f)
            ++k;
        EXPECT_GE(k + offset + 2, arc.size()) << "the fall left the path at step " << k;
        // ... and then the weapon touches, where the guide said: it ends there, or its velocity
        // turns from the fall's within the step (a body stopped at the touch turns in the next).
        ASSERT_GT(k, 0u);
        bool turned = k >= real.size();
        const std::vector<b2Vec2>& v = flights[0].velocity;
        for (std::size_t j = k; !turned && j < std::min(k + 2, v.size()); ++j)
            turned =
                (v[j] - (v[j - 1] + LevelLayer::kStep * layer->getWorld()->GetGravity())).Length() > 0.1f;
        EXPECT_TRUE(turned);
        EXPECT_LT(arc.back().distance(real[std::min(k, real.size() - 1)]), 8.0f);
        EXPECT_LT(distanceToSegment(arc.back(), real[k - 1], real[std::min(k, real.size() - 1)]), 6.0f);
    }
}

}  // namespace
