// What touching means in a level: the contact listener's rules by the kinds of the two elements,
// each applied in both orders. They only mark flags and counters (and push bodies); the elements
// act on the marks in their own updates, outside the world step. A level keeps one set of rules;
// it remembers when a rolling log last sounded, so that its sound does not stutter.
#pragma once

#include <box2d/box2d.h>

class PhysicsSprite;

class CNContactRules {
public:
    static void beginContact(b2Contact* contact);
    static void endContact(b2Contact* contact);
    void postSolve(b2Contact* contact);
    // Seconds since the epoch when "rolling.mp3" last started; 0 before.
    long long getRollingSoundTime() const { return rollingSoundTime; }

private:
    static void begin(PhysicsSprite* a, PhysicsSprite* b);
    void solve(PhysicsSprite* a, PhysicsSprite* b);

    long long rollingSoundTime = 0;
};
