/*
 * Passes the token and Facebook binding answers to the owner's delegate with this facade as the
 * sender; with no delegate set, they are dropped.
 */
#include "BKInterfaceUpload.h"

BKInterfaceUpload* BKInterfaceUpload::create() {
    return engine::createAutoreleased<BKInterfaceUpload>([](BKInterfaceUpload&) { return true; });
}

void BKInterfaceUpload::uploadTokenDidFinish(const BKDataRcv& result, BKNetInterface*) {
    if (delegate) delegate->uploadTokenDidFinish(result, this);
}

void BKInterfaceUpload::uploadFacebookDidFinish(const BKDataRcvBindFacebook& result, BKNetInterface*) {
    if (delegate) delegate->uploadFacebookDidFinish(result, this);
}
