/*
 * Passes login progress and the login answer to the owner's delegate with this facade as the
 * sender; with no delegate set, both are dropped.
 */
#include "BKInterfaceLogin.h"

BKInterfaceLogin* BKInterfaceLogin::create() {
    return engine::createAutoreleased<BKInterfaceLogin>([](BKInterfaceLogin&) { return true; });
}

void BKInterfaceLogin::loginProgressDidChanged(double progress, BKNetInterface*) {
    if (delegate) delegate->loginProgressDidChanged(progress, this);
}

void BKInterfaceLogin::loginDidFinished(const BKDataRcvLogin& result, BKNetInterface*) {
    if (delegate) delegate->loginDidFinished(result, this);
}
