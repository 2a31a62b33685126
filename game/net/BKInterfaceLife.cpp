/*
 * Hands each life answer on to the owner's delegate, putting this facade in place of the interface
 * it was called with, so an owner of several facades can tell by the pointer which one answered.
 * An answer that arrives while no delegate is set is dropped.
 */
#include "BKInterfaceLife.h"

BKInterfaceLife* BKInterfaceLife::create() {
    return engine::createAutoreleased<BKInterfaceLife>([](BKInterfaceLife&) { return true; });
}

void BKInterfaceLife::askLifeDidFinish(const BKDataRcv& result, BKNetInterface*) {
    if (delegate) delegate->askLifeDidFinish(result, this);
}

void BKInterfaceLife::sendLifeDidFinish(const BKDataRcv& result, BKNetInterface*) {
    if (delegate) delegate->sendLifeDidFinish(result, this);
}

void BKInterfaceLife::confirmLifeDidFinish(const BKDataRcvLifeConfirms& result, BKNetInterface*) {
    if (delegate) delegate->confirmLifeDidFinish(result, this);
}

void BKInterfaceLife::lifeRequestsDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface*) {
    if (delegate) delegate->lifeRequestsDidFinish(result, this);
}

void BKInterfaceLife::lifeReceivesDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface*) {
    if (delegate) delegate->lifeReceivesDidFinish(result, this);
}
