/*
 * Keeps the quit request in one atomic flag, which stays set until clear is called.
 */
#include "desktop/ShellControl.h"

#include <atomic>

namespace desktop {

namespace {
std::atomic<bool> quitRequested{false};
}

void ShellControl::requestQuit() {
    quitRequested = true;
}
bool ShellControl::isQuitRequested() {
    return quitRequested;
}
void ShellControl::clear() {
    quitRequested = false;
}

}  // namespace desktop
