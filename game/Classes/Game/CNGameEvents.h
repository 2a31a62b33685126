// What happens in a level, told to whoever listens (the level runner's event list, traces).
// Elements report each event once, when they act on it; without a listener nothing is kept.
#pragma once

#include <string>

class CNGameEvents {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onThrow(int kind) { (void)kind; }
        virtual void onRebound(int weapon) { (void)weapon; }
        virtual void onWeaponEnd(int weapon, bool blast) { (void)weapon, (void)blast; }
        virtual void onBarrierBreak(int material, int variant) { (void)material, (void)variant; }
        virtual void onEnemyKill(int kind) { (void)kind; }
        virtual void onCompanionFree() {}
        // "explosive", "dart", "bomb" or "shell".
        virtual void onExplosion(const std::string& source) { (void)source; }
        virtual void onShell() {}
        virtual void onShieldOff() {}
        virtual void onCoverBreak() {}
        virtual void onBubble(int value) { (void)value; }
    };

    // Not owned; null to stop listening.
    static void setListener(Listener* listener);
    static Listener* listener();
    // A new number for each weapon body of the run, from 1.
    static int nextWeaponId();
    static void resetWeaponIds();
};
