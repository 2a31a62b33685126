// What a play's events say it used: the weapons thrown, what they rebounded off, broke, killed,
// freed and set off, which causes led to the last cage opening, and the longest chain of
// explosives. Every effect is followed back to the weapon that started it (through blasts, shells
// and falling blocks), so "freed by a dart that banked off iron" reads from the trace.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "SimResult.h"

class SimTrace {
public:
    // Tags, sorted: "dart", "triple_dart", "bomb", "stab" (thrown); "rebound:MATERIAL-OR-KIND";
    // "break:glass", "break:wood", "break:crate"; "enemy", "patrol" (a patrolling enemy killed);
    // "strong_cage" (one freed); "explosive" (one set off); "chain" (an explosive set off by
    // another's blast); "gun" (fired); "shield", "cover"; "falling_block" (a block freed or killed);
    // "win_rebound:SURFACE" (a weapon whose effect freed a cage or killed an enemy had banked off
    // that surface before).
    std::set<std::string> uses;
    // The surfaces the weapon behind the last cage's opening rebounded off before it, in order
    // (empty when it went straight, or no cage was freed).
    std::vector<std::string> lastFreeRebounds;
    // Explosives in the longest chain (0: none went off, 1: one alone).
    int longestChain = 0;

    static SimTrace read(const SimResult& result);
    // A surface a bank shot can use (wood, stone, iron, terrain, slope, wall, rotary).
    static bool isBankSurface(const std::string& off);
    // Whether the element a block teaches ("glass", "iron", "patrol", ...) is on this play's path;
    // `timed` says the play stores waits (a lane gated by a board, a patrol crossing one).
    bool teaches(const std::string& element, bool timed) const;
};
