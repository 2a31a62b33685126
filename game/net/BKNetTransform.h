// The requests of one server service: at most one request per kind in flight (a new call of a
// kind replaces the older one, whose answer is lost), requests held back until the player has a
// server session, and every outcome turned into a record of the kind the caller expects - a
// failed transfer, a refused request or an unreadable body all arrive as status 0. Main thread.
//
// Each outcome is written to the event trace as an "http" event with the path, the record's
// status and "answered", "failed" or "refused"; never the body, the session or a token.
#pragma once

#include <map>
#include <string>

#include "BKDataRcv.h"
#include "BKDataSend.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "supports/SHHttpRequest.h"
#include "supports/SHHttpRequestDelegate.h"

class BKNetTransform : public engine::Ref, public SHSupports::SHHttpRequestDelegate {
public:
    // Puts the request in the table under `id`, replacing any entry (which is not cancelled).
    void addRequest(int id, SHSupports::SHHttpRequest* request);
    void removeRequest(int id);
    // Forgets the request of that kind for good: it is cancelled and its outcome never reported.
    void cancelRequest(int id);
    void cancelAllRequests();
    // Sends every request still waiting in the table.
    void sendAllRequests();
    void registerLoggedInNotification();
    void unRegisterLoggedInNotification();
    // A login ended (either way): the waiting requests go out with the session it left.
    void didReceiveLoggedInNotification(engine::Ref* object);

    // True while a request of that kind is in flight or waiting for the login.
    bool hasRequest(int id) const;
    SHSupports::SHHttpRequest* getRequest(int id) const;

    void requestDidFailed(SHSupports::SHHttpRequest* request) override;
    void requestDidFinished(SHSupports::SHHttpRequest* request) override;

protected:
    BKNetTransform() = default;
    // Cancels every request and stops listening for logins. Subclasses clear their delegate.
    ~BKNetTransform() override;

    struct Kind {
        int id = 0;
        const char* path = "";
        // Sent at once even without a session (the login itself, the push token).
        bool sendsWithoutLogin = false;
        // Answers are kept for 10 minutes and a repeat of the same body is served from them.
        bool cachesAnswer = false;
    };

    // The shared steps of every call: replace the kind's request, build and queue the new one,
    // then send it or wait for a login.
    void send(const Kind& kind, const BKDataSend& record, const std::string& params);

    virtual bool hasDelegate() const = 0;
    // The record of that kind read from the body, or an empty one (status 0) for no body.
    virtual engine::RefPtr<BKDataRcv> makeRecord(int id, const std::string* body) const = 0;
    // Hands the record to the delegate operation of that kind. May destroy this transaction.
    virtual void dispatch(int id, const BKDataRcv& record) = 0;

private:
    struct Entry {
        engine::RefPtr<SHSupports::SHHttpRequest> request;
        Kind kind{};
        std::string params;
        // Held back until a login ends.
        bool waiting = false;
        // Refused before it was made (over capacity): fails on the next frame.
        bool refused = false;
    };

    // True when a request must wait: no server identity or no session yet.
    static bool needsLogin();
    void refusedDidFail(int id);
    // Removes the entry of the request, traces and delivers the outcome.
    void complete(SHSupports::SHHttpRequest* request, bool succeeded);
    static std::string refusedKey(int id);

    std::map<int, Entry> table;
};
