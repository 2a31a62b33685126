#include "CNGameEvents.h"

namespace {
CNGameEvents::Listener* current = nullptr;
int lastWeaponId = 0;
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
}
