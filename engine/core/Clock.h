// Wall-clock time in seconds since the epoch (lives refill, cache freshness). Tests and the
// simulator switch it to a virtual clock they set and advance.
#pragma once

namespace engine {

class Clock {
public:
    // Seconds since the epoch, with fractions.
    static double now();
    // Switches to the virtual clock at this time.
    static void setNow(double secondsSinceEpoch);
    // Moves the virtual clock forward (switching to it, from the current time, if needed).
    static void advance(double seconds);
    // Back to the system clock.
    static void useSystem();
    static bool isVirtual();
};

}  // namespace engine
