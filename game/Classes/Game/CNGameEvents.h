// What happens in a level, told to whoever listens (the level runner's event list, traces).
// Elements report each event once, when they act on it; without a listener nothing is kept.
#pragma once

#include <string>

class PhysicsSprite;

class CNGameEvents {
public:
    // What made something happen, so a trace can say "freed by a blast set off by dart 3". The
    // element that acts later (a cage opening in its own update) asks for the cause it was given
    // when it was hit.
    struct Cause {
        int weapon = 0;           // the weapon's id (0: no weapon)
        int blast = 0;            // the blast's id, from 1 in a run (0: no blast)
        std::string blastSource;  // that blast's source
        int block = -1;           // material of the block that fell on it (-1: no block)
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onThrow(int kind) { (void)kind; }
        // `off`: "glass", "wood", "stone", "iron", "terrain", "slope", "wall", "rotary", "gun",
        // "cage", "enemy", "shield", "cover", "explosive" or "other".
        virtual void onRebound(int weapon, const std::string& off) { (void)weapon, (void)off; }
        virtual void onWeaponEnd(int weapon, bool blast) { (void)weapon, (void)blast; }
        virtual void onBarrierBreak(int material, int variant, const Cause& cause) {
            (void)material, (void)variant, (void)cause;
        }
        virtual void onEnemyKill(int kind, bool patrolling, const Cause& cause) {
            (void)kind, (void)patrolling, (void)cause;
        }
        virtual void onCompanionFree(int strength, const Cause& cause) { (void)strength, (void)cause; }
        // `source`: "explosive", "dart", "bomb" or "shell"; `blast` the new blast's id.
        virtual void onExplosion(const std::string& source, int blast, const Cause& cause) {
            (void)source, (void)blast, (void)cause;
        }
        // `shell`: the new shell's weapon id; `cause` what hit the gun.
        virtual void onShell(int shell, const Cause& cause) { (void)shell, (void)cause; }
        virtual void onShieldOff() {}
        virtual void onCoverBreak() {}
        virtual void onBubble(int value) { (void)value; }
    };

    // Not owned; null to stop listening.
    static void setListener(Listener* listener);
    static Listener* listener();
    // A new number for each weapon body of the run, from 1.
    static int nextWeaponId();
    // A new run: weapon and blast numbers start again and every cause is forgotten.
    static void resetWeaponIds();

    // Remembers what last hit `element` (only while someone listens).
    static void blame(const PhysicsSprite* element, const Cause& cause);
    static void blameWeapon(const PhysicsSprite* element, int weapon);
    // The blast being applied now, when there is one.
    static void blameBlast(const PhysicsSprite* element);
    // What last hit `element` (an empty cause when nothing did); `take` also forgets it.
    static Cause causeOf(const PhysicsSprite* element, bool take);

    // Opens a blast (its id is returned) for the time its push is applied: the elements it reaches
    // are blamed on it.
    static int openBlast(const std::string& source);
    static void closeBlast();
};
