/*
 * Maps the five life calls onto the base class's send() and their answers back onto delegate
 * callbacks. Each call passes its own id, path and parameters; the base later hands that id to
 * makeRecord(), which picks the record type, and to dispatch(), which picks the callback. The two
 * must agree on the type for each id.
 */
#include "BKNetTransformLife.h"

#include "BKNetWrapper.h"
#include "net/BKJsonParser.h"

void BKNetTransformLife::askLife(const BKDataSendAskLife& record) {
    // Both flags are false: the call waits for a session if there is none, and its answer is not
    // cached.
    send(Kind{ASK_LIFE, BKNetWrapper::PATH_ASK_LIFE, false, false}, record,
         BKNetWrapper::askLifeParams(record));
}

void BKNetTransformLife::sendLife(const BKDataSendAskLife& record) {
    send(Kind{SEND_LIFE, BKNetWrapper::PATH_SEND_LIFE, false, false}, record,
         BKNetWrapper::friendLifeParams(record));
}

// Takes the same parameters as sendLife() but has its own id, so accepting a life does not cancel
// one being given.
void BKNetTransformLife::confirmLife(const BKDataSendAskLife& record) {
    send(Kind{CONFIRM_LIFE, BKNetWrapper::PATH_CONFIRM_LIFE, false, false}, record,
         BKNetWrapper::friendLifeParams(record));
}

void BKNetTransformLife::lifeRequests(const BKDataSend& record) {
    // With no parameters of its own, the body is the common part alone.
    send(Kind{LIFE_REQUESTS, BKNetWrapper::PATH_LIFE_REQUESTS, false, false}, record, "");
}

void BKNetTransformLife::lifeReceives(const BKDataSend& record) {
    send(Kind{LIFE_RECEIVES, BKNetWrapper::PATH_LIFE_RECEIVES, false, false}, record, "");
}

engine::RefPtr<BKDataRcv> BKNetTransformLife::makeRecord(int id, const std::string* body) const {
    if (id == LIFE_REQUESTS || id == LIFE_RECEIVES) {
        auto record = engine::RefPtr<BKDataRcvLifeAsk>::adopt(new BKDataRcvLifeAsk());
        if (body) BKJsonParser::parseLifeAsk(*body, *record);
        return record;
    }
    if (id == CONFIRM_LIFE) {
        auto record = engine::RefPtr<BKDataRcvLifeConfirms>::adopt(new BKDataRcvLifeConfirms());
        if (body) BKJsonParser::parseLifeConfirms(*body, *record);
        return record;
    }
    auto record = engine::RefPtr<BKDataRcv>::adopt(new BKDataRcv());
    if (body) BKJsonParser::parseResult(*body, *record);
    return record;
}

void BKNetTransformLife::dispatch(int id, const BKDataRcv& record) {
    if (!delegate) return;
    switch (id) {
        case ASK_LIFE:
            delegate->askLifeDidFinish(record, nullptr);
            break;
        case SEND_LIFE:
            delegate->sendLifeDidFinish(record, nullptr);
            break;
        case CONFIRM_LIFE:
            // The unchecked cast holds because makeRecord() builds this type for CONFIRM_LIFE even
            // when there is no body.
            delegate->confirmLifeDidFinish(static_cast<const BKDataRcvLifeConfirms&>(record), nullptr);
            break;
        case LIFE_REQUESTS:
            delegate->lifeRequestsDidFinish(static_cast<const BKDataRcvLifeAsk&>(record), nullptr);
            break;
        case LIFE_RECEIVES:
            delegate->lifeReceivesDidFinish(static_cast<const BKDataRcvLifeAsk&>(record), nullptr);
            break;
        default:
            break;
    }
}
