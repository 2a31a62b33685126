// What touching means in a level: the contact listener's rules by the kinds of the two elements,
// each applied in both orders. They only mark flags and counters (and push bodies); the elements
// act on the marks in their own updates, outside the world step.
#pragma once

#include <box2d/box2d.h>

class LevelLayer;
class PhysicsSprite;

class CNContactRules {
public:
    static void beginContact(b2Contact* contact);
    static void endContact(b2Contact* contact);
    static void postSolve(LevelLayer& level, b2Contact* contact);

private:
    static void begin(PhysicsSprite* a, PhysicsSprite* b);
    static void solve(LevelLayer& level, PhysicsSprite* a, PhysicsSprite* b);
};
