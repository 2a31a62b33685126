// What the judge measured of one level: random play, the naive player, the stored play on ten
// seeds and with random waits, the aim window of every stored throw, what the stored play used,
// the level's shape problems and the difficulty score. Workers hand these back as JSON text.
#pragma once

#include <string>
#include <vector>

struct SimFigures {
    int stage = 0;      // 0-based
    int index = 0;      // 0-based
    std::string error;  // not empty: the level could not be judged (and why)

    // From the level and its solutions.json entry.
    int weapons = 0;
    int throws = 0;  // stored throws
    int cages = 0;
    bool breather = false;
    bool setPiece = false;
    bool first = false;
    bool storesWaits = false;
    std::string teaches;
    bool allWinsThree = false;  // the thresholds give three stars to any win

    // Measured; -1 where the measurement was not made.
    int randomPlays = -1;
    int randomWins = -1;
    int randomThree = -1;
    int naiveStars = -1;  // 0: the naive player loses
    int seedPlays = -1;
    int seedThree = -1;  // of seedPlays, at the stored timing
    int waitPlays = -1;  // -1 too when the solution stores its waits
    int waitThree = -1;
    std::vector<float> windows;  // degrees, per stored throw; empty when not measured
    float windowCap = 0;         // a window this wide was not searched further
    std::vector<std::string> uses;
    std::vector<std::string> lastFreeRebounds;
    int longestChain = 0;
    bool taught = false;  // the taught element is on the stored play's path
    // In the first level of a block: random and naive wins that did without the taught element
    // (-1: not counted).
    int bypasses = -1;
    std::vector<std::string> geometry;  // shape problems, one line each; empty when sound
    bool geometryChecked = false;

    // The narrowest aim window, or -1 without windows.
    float narrowest() const;
    // Combines throws, the random win rate and the narrowest window (see tools/sim/README.md).
    double difficulty() const;
    bool bankShot() const { return !lastFreeRebounds.empty(); }

    std::string toJson() const;
    static bool fromJson(const std::string& text, SimFigures& out);
    // "S-L", 1-based.
    std::string tag() const;
    // The judge's line for the level.
    std::string line() const;
};
