// Where a weapon thrown now would go, found with the world's own shapes: a dart's straight line
// up to the first thing it would rebound off or be stopped by (a swept circle, as the bullet body
// sweeps), a bomb's or a stab's fall under the world's gravity, integrated with the level's fixed
// step as the world step does, up to the first thing it touches. The aim guide draws these paths.
#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Vec2.h"

class CNAimCast {
public:
    // Layer points from the hand to where the weapon first touches something (the last point), or
    // as far as the cast looked when it touches nothing.
    struct Path {
        std::vector<engine::Vec2> points;
        bool touches = false;
    };

    // The paths of a weapon kind (0 dart, 1 triple dart: three paths, 2 bomb, 3 stab) thrown from
    // `from` along `aim` (layer points) by a character with `flags`; none for an aim too short to
    // have a direction.
    static std::vector<Path> weapon(const b2World& world, int kind, const engine::Vec2& from,
                                    const engine::Vec2& aim, int flags, float step);
    static Path dart(const b2World& world, const engine::Vec2& from, const engine::Vec2& aim,
                     bool penetrating);
    static Path arc(const b2World& world, const engine::Vec2& from, const engine::Vec2& aim, float speed,
                    float step);

    // How far (0..1 of `translation`) a weapon's circle with collision `mask` moves from `centre`
    // (metres) before it touches a fixture it meets: a solid one, or a sensor of the `sensors`
    // categories; 1 when it touches none on the way. Fixtures it overlaps at the start are passed
    // through, as it already touches them.
    static float sweep(const b2World& world, const b2Vec2& centre, const b2Vec2& translation,
                       std::uint16_t mask, std::uint16_t sensors);

private:
    class Candidates;
};
