/*
 * Sends the login through the base class and hands the delegate a login record even when the
 * transfer fails, in which case it is an empty one.
 */
#include "BKNetTransformLogin.h"

#include "BKNetWrapper.h"
#include "net/BKJsonParser.h"

void BKNetTransformLogin::login(const BKDataSendLogin& record) {
    // The true flag sends it without a session: waiting for one would mean waiting for this very
    // call.
    send(Kind{LOGIN, BKNetWrapper::PATH_LOGIN, true, false}, record, BKNetWrapper::loginParams(record));
}

void BKNetTransformLogin::progressDidChanged(SHSupports::SHHttpRequest* request) {
    if (delegate) delegate->loginProgressDidChanged(request->getProgress(), nullptr);
}

engine::RefPtr<BKDataRcv> BKNetTransformLogin::makeRecord(int, const std::string* body) const {
    auto record = engine::RefPtr<BKDataRcvLogin>::adopt(new BKDataRcvLogin());
    if (body) BKJsonParser::parseLogin(*body, *record);
    return record;
}

void BKNetTransformLogin::dispatch(int, const BKDataRcv& record) {
    if (delegate) delegate->loginDidFinished(static_cast<const BKDataRcvLogin&>(record), nullptr);
}
