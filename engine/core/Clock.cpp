/*
 * Answers each time query from either the system clock or one stored virtual time, chosen by a
 * flag. One mutex guards flag and time together, so a reader sees a matching pair.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {

namespace {
std::mutex g_clockMutex;
bool g_virtual = false;
double g_virtualNow = 0;

double systemNow() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

double Clock::now() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    return g_virtual ? g_virtualNow : systemNow();
}

void Clock::setNow(double secondsSinceEpoch) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_virtual = true;
    g_virtualNow = secondsSinceEpoch;
}

void Clock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    // Starting from the system time makes a first advance(5) land five seconds after the present,
    // not five seconds after the epoch.
    if (!g_virtual) {
        g_virtual = true;
        g_virtualNow = systemNow();
    }
    g_virtualNow += seconds;
}

void Clock::useSystem() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_virtual = false;
}

bool Clock::isVirtual() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    return g_virtual;
}

}  // namespace engine
