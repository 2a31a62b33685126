// What the level's end rules and the level runners ask of the field every frame, each answered in
// one look at the level's children and containers: what is in flight, burning, moving or rising
// over the field, and what is left to do.
#pragma once

#include "CNLevelHost.h"

namespace engine {
class Node;
}

class CNLevelField {
public:
    // Whether the barriers rest, an explosive burns, a score bubble rises or a ninja's smoke
    // hangs.
    struct Survey {
        bool barriersStopped = true;
        bool exploding = false;
        bool numberBubble = false;
        bool ninjaSmoke = false;
    };
    // Companions still caged, enemies alive, barriers present, explosives not yet exploded.
    struct Remaining {
        int companions = 0;
        int enemies = 0;
        int barriers = 0;
        int explosives = 0;
    };

    // `level` is the level's layer, `host` the same level as its elements know it.
    CNLevelField(const engine::Node& level, const CNLevelHost& host) : level(level), host(host) {}

    // Darts, bombs and stabs in flight.
    int countInFlight() const;
    int countCaged() const;
    Survey survey() const;
    // No weapon in flight, nothing burning, every barrier at rest.
    bool isQuiet() const;
    Remaining countRemaining() const;

private:
    const engine::Node& level;
    const CNLevelHost& host;
};
