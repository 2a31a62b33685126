/*
 * Sends the token and Facebook calls through the base class. The id chosen here comes back to
 * makeRecord() for the record type and to dispatch() for the callback, so a new kind needs a
 * branch in both.
 */
#include "BKNetTransformUpload.h"

#include "BKNetWrapper.h"
#include "net/BKJsonParser.h"

void BKNetTransformUpload::uploadToken(const BKDataSendUploadToken& record) {
    // The true flag lets the token go out with whatever session the record holds, while the
    // binding below is held back when a login is needed.
    send(Kind{UPLOAD_TOKEN, BKNetWrapper::PATH_UPLOAD_TOKEN, true, false}, record,
         BKNetWrapper::uploadTokenParams(record));
}

void BKNetTransformUpload::uploadFacebook(const BKDataSendBindFacebook& record) {
    send(Kind{BIND_FACEBOOK, BKNetWrapper::PATH_BIND_FACEBOOK, false, false}, record,
         BKNetWrapper::bindFacebookParams(record));
}

engine::RefPtr<BKDataRcv> BKNetTransformUpload::makeRecord(int id, const std::string* body) const {
    if (id == BIND_FACEBOOK) {
        auto record = engine::RefPtr<BKDataRcvBindFacebook>::adopt(new BKDataRcvBindFacebook());
        if (body) BKJsonParser::parseBindFacebook(*body, *record);
        return record;
    }
    auto record = engine::RefPtr<BKDataRcv>::adopt(new BKDataRcv());
    if (body) BKJsonParser::parseResult(*body, *record);
    return record;
}

void BKNetTransformUpload::dispatch(int id, const BKDataRcv& record) {
    if (!delegate) return;
    if (id == BIND_FACEBOOK) {
        // makeRecord() builds this type for the same id, with or without a body.
        delegate->uploadFacebookDidFinish(static_cast<const BKDataRcvBindFacebook&>(record), nullptr);
    } else {
        delegate->uploadTokenDidFinish(record, nullptr);
    }
}
