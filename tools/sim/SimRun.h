// One headless play of a level file: the real level layer in the headless engine without
// drawing, throws delivered as the options say, everything that happens collected as events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CNGameEvents.h"
#include "SimOptions.h"
#include "SimResult.h"
#include "engine/audio/AudioListener.h"

class LevelLayer;

class SimRun : public CNGameEvents::Listener, public engine::AudioListener {
public:
    // Called just before and just after every frame of a play (benchmarks time the frames).
    struct FrameHooks {
        std::function<void(LevelLayer&)> before;
        std::function<void(LevelLayer&)> after;
    };

    // Exit codes of the runner.
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_BAD_ARGUMENTS = 2;
    static constexpr int EXIT_UNREADABLE_LEVEL = 3;

    explicit SimRun(SimOptions options);
    // Plays the level; the JSON result goes to `json`. Returns the exit code.
    int run(std::string& json, std::string& error);
    // The same play, kept as data for the solver and the validator.
    int play(SimResult& result, std::string& error);
    void setFrameHooks(FrameHooks hooks) { frameHooks = std::move(hooks); }

    // Picks the next throw when the level is ready for one and the options hold no more: false
    // throws nothing more. The naive player aims this way, at what is left in the level.
    using Chooser = std::function<bool(LevelLayer&, SimThrow&)>;
    void setChooser(Chooser chooser) { choose = std::move(chooser); }

    void onThrow(int kind) override;
    void onRebound(int weapon, const std::string& off) override;
    void onWeaponEnd(int weapon, bool blast) override;
    void onBarrierBreak(int material, int variant, const CNGameEvents::Cause& cause) override;
    void onEnemyKill(int kind, bool patrolling, const CNGameEvents::Cause& cause) override;
    void onCompanionFree(int strength, const CNGameEvents::Cause& cause) override;
    void onExplosion(const std::string& source, int blast, const CNGameEvents::Cause& cause) override;
    void onShell(int shell, const CNGameEvents::Cause& cause) override;
    void onShieldOff() override;
    void onCoverBreak() override;
    void onBubble(int value) override;
    void onSound(const std::string& name) override;

private:
    void add(const std::string& type, const std::string& fields = "");

    SimOptions options;
    FrameHooks frameHooks;
    Chooser choose;
    std::vector<std::string> events;
    std::vector<std::string> eventTypes;
};
