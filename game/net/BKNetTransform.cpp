/*
 * Carries a service call from send() to the record its delegate receives. send() stores an entry
 * under the kind's id, then starts the request, holds it until a login notification runs
 * sendAllRequests(), or schedules its failure. Transfers end in complete() and refusals in
 * refusedDidFail(); both erase the entry before they build, trace and dispatch a record. The table
 * decides what still counts: an outcome whose entry is gone or belongs to another request is
 * dropped.
 */
#include "BKNetTransform.h"

#include <vector>

#include "BKDataShare.h"
#include "BKNetWrapper.h"
#include "CNNotificationNames.h"
#include "engine/backend/EventTrace.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"

using SHSupports::SHHttpRequest;

namespace {

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

void trace(const char* path, uint32_t status, const char* outcome) {
    engine::EventTrace::emit("http", {{"path", engine::Value(path)},
                                      {"status", engine::Value(static_cast<int>(status))},
                                      {"outcome", engine::Value(outcome)}});
}

}  // namespace

BKNetTransform::~BKNetTransform() {
    // The subclass part is already gone here, so hasDelegate(), makeRecord() and dispatch() can't
    // be called; cancelling detaches each request without reporting it.
    cancelAllRequests();
    unRegisterLoggedInNotification();
    // Scheduled refusals capture a bare this, so none may outlive the object.
    scheduler()->unscheduleAllForTarget(this);
}

void BKNetTransform::addRequest(int id, SHHttpRequest* request) {
    Entry& entry = table[id];
    entry = Entry{};
    entry.request = request;
}

void BKNetTransform::removeRequest(int id) {
    table.erase(id);
}

// One timer name per kind, such as refused3 for id 3, lets a refusal be unscheduled without
// touching another kind's.
std::string BKNetTransform::refusedKey(int id) {
    return "refused" + std::to_string(id);
}

void BKNetTransform::cancelRequest(int id) {
    auto found = table.find(id);
    if (found == table.end()) return;
    // Erasing the entry drops the table's reference; this one keeps the request alive for the
    // calls below.
    engine::RefPtr<SHHttpRequest> request = found->second.request;
    table.erase(found);
    scheduler()->unschedule(refusedKey(id), this);
    if (request) {
        // Detached first, so that cancelling cannot report back here.
        request->setDelegate(nullptr);
        request->cancelRequest();
    }
}

void BKNetTransform::cancelAllRequests() {
    // cancelRequest() erases from the table, which would invalidate an iterator walking it.
    std::vector<int> ids;
    for (const auto& item : table) ids.push_back(item.first);
    for (int id : ids) cancelRequest(id);
    table.clear();
}

void BKNetTransform::sendAllRequests() {
    // Sending may report at once (a refused body): walk a copy of the ids.
    std::vector<int> ids;
    for (const auto& item : table)
        if (item.second.waiting) ids.push_back(item.first);
    BKDataSend session;
    session.fillData();
    for (int id : ids) {
        auto found = table.find(id);
        // An earlier send in this loop may have led to this entry being cancelled or replaced.
        if (found == table.end() || !found->second.waiting) continue;
        Entry& entry = found->second;
        // Cleared before sending, so that a second login notification does not send it twice.
        entry.waiting = false;
        // The body was made before the login: it must carry the identity the login left.
        std::string body;
        if (!BKNetWrapper::postBody(entry.params, session, body)) {
            entry.refused = true;
            scheduler()->scheduleOnce([this, id](float) { refusedDidFail(id); }, this, 0, refusedKey(id));
            continue;
        }
        entry.request->setPostData(body);
        entry.request->sendRequest();
    }
}

void BKNetTransform::registerLoggedInNotification() {
    engine::NotificationCenter::getInstance()->addObserver(
        this, &BKNetTransform::didReceiveLoggedInNotification, CNNotificationNames::LOGGED_IN);
}

void BKNetTransform::unRegisterLoggedInNotification() {
    engine::NotificationCenter::getInstance()->removeObserver(this, CNNotificationNames::LOGGED_IN);
}

void BKNetTransform::didReceiveLoggedInNotification(engine::Ref*) {
    sendAllRequests();
}

bool BKNetTransform::hasRequest(int id) const {
    return table.count(id) != 0;
}

SHHttpRequest* BKNetTransform::getRequest(int id) const {
    auto found = table.find(id);
    return found == table.end() ? nullptr : found->second.request.get();
}

bool BKNetTransform::needsLogin() {
    return BKDataShare::isNeedLogin() || BKDataShare::shareData()->getLoginResult().sessionId.empty();
}

void BKNetTransform::send(const Kind& kind, const BKDataSend& record, const std::string& params) {
    cancelRequest(kind.id);
    // With no delegate the older request is still cancelled, but nothing new is sent.
    if (!hasDelegate()) return;

    SHHttpRequest* request = BKNetWrapper::createPostRequest(kind.path, record, params, this, kind.id);
    Entry entry;
    entry.kind = kind;
    entry.params = params;
    if (!request) {
        // Over capacity: the call still ends, as a failure, like any other.
        entry.refused = true;
        table[kind.id] = std::move(entry);
        // Copied, because the callback runs on a later frame, when the kind reference may be dead.
        int id = kind.id;
        scheduler()->scheduleOnce([this, id](float) { refusedDidFail(id); }, this, 0, refusedKey(id));
        return;
    }
    entry.request = request;
    if (kind.cachesAnswer) {
        request->setIsCacheResult(true);
        request->setExpiredSeconds(600.0);
    }
    bool wait = !kind.sendsWithoutLogin && needsLogin();
    entry.waiting = wait;
    // Stored before sendRequest(), because complete() looks here for an outcome that is reported
    // at once.
    table[kind.id] = std::move(entry);
    if (!wait) {
        request->sendRequest();
        return;
    }
    // Listening starts before login(), so that a login ending at once is not missed.
    registerLoggedInNotification();
    // Does nothing while a login is already running; its notification serves this request too.
    BKDataShare::shareData()->login();
}

void BKNetTransform::refusedDidFail(int id) {
    auto found = table.find(id);
    if (found == table.end() || !found->second.refused) return;
    const char* path = found->second.kind.path;
    table.erase(found);
    if (!hasDelegate()) return;
    engine::RefPtr<BKDataRcv> record = makeRecord(id, nullptr);
    trace(path, record->status, "refused");
    dispatch(id, *record);
}

void BKNetTransform::requestDidFailed(SHHttpRequest* request) {
    complete(request, false);
}

void BKNetTransform::requestDidFinished(SHHttpRequest* request) {
    complete(request, true);
}

void BKNetTransform::complete(SHHttpRequest* request, bool succeeded) {
    // The table may hold the last reference; the request must outlive this call.
    engine::RefPtr<SHHttpRequest> keep(request);
    int id = request->requestType;
    auto found = table.find(id);
    // A late report from a replaced request has the same id but another pointer, and must not
    // consume the newer entry.
    if (found == table.end() || found->second.request != request) return;
    Kind kind = found->second.kind;
    // Erased before the delegate is told, so that its callback can start the same kind again.
    table.erase(found);
    if (!hasDelegate()) return;

    std::string body;
    if (succeeded) body = request->getResponse();
    engine::RefPtr<BKDataRcv> record = makeRecord(id, succeeded ? &body : nullptr);
    // A refusal or an unreadable answer must not be served again from the cache.
    if (kind.cachesAnswer && record->status != 1) request->deleteCache();
    trace(kind.path, record->status, succeeded ? "answered" : "failed");
    // Kept last: no member may be touched once the delegate has run.
    dispatch(id, *record);
}
