#include "CNGameEvents.h"

#include <unordered_map>

namespace {
CNGameEvents::Listener* current = nullptr;
int lastWeaponId = 0;
int lastBlastId = 0;
// The blast whose push is being applied, 0 outside one.
int openBlastId = 0;
std::string openBlastSource;
// Keyed by the element's address: an element's own event takes its entry, and a new run starts
// with none, so an address reused by a later element never inherits an old cause.
std::unordered_map<const PhysicsSprite*, CNGameEvents::Cause> causes;
// Every call is harmless without a listener.
CNGameEvents::Listener silent;
}  // namespace

void CNGameEvents::setListener(Listener* l) {
    current = l;
}
CNGameEvents::Listener* CNGameEvents::listener() {
    return current ? current : &silent;
}
int CNGameEvents::nextWeaponId() {
    return ++lastWeaponId;
}
void CNGameEvents::resetWeaponIds() {
    lastWeaponId = 0;
    lastBlastId = 0;
    openBlastId = 0;
    openBlastSource.clear();
    causes.clear();
}

void CNGameEvents::blame(const PhysicsSprite* element, const Cause& cause) {
    // The game itself does not pay for the bookkeeping.
    if (!current || !element) return;
    causes[element] = cause;
}

void CNGameEvents::blameWeapon(const PhysicsSprite* element, int weapon) {
    Cause c;
    c.weapon = weapon;
    blame(element, c);
}

void CNGameEvents::blameBlast(const PhysicsSprite* element) {
    if (openBlastId == 0) return;
    Cause c;
    c.blast = openBlastId;
    c.blastSource = openBlastSource;
    blame(element, c);
}

CNGameEvents::Cause CNGameEvents::causeOf(const PhysicsSprite* element, bool take) {
    const auto found = causes.find(element);
    if (found == causes.end()) return Cause();
    Cause c = found->second;
    if (take) causes.erase(found);
    return c;
}

int CNGameEvents::openBlast(const std::string& source) {
    openBlastId = ++lastBlastId;
    openBlastSource = source;
    return openBlastId;
}

void CNGameEvents::closeBlast() {
    openBlastId = 0;
    openBlastSource.clear();
}
