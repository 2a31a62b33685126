#pragma once

#include <json/value.h>

#include <string>

namespace gameserver {

// The "RESULT"."STATUS" values this server sends. The game treats everything but Ok as failure.
enum class ReplyStatus : unsigned {
    BadRequest = 0,  // unknown path, malformed body, a missing or invalid field
    Ok = 1,
    SessionRefused = 2,  // no session, a stale one, or one of another player
    NotAllowed = 3,      // a valid request the player may not make now
    InternalError = 4,   // the store failed; nothing was changed
};

// One answer: the HTTP status and the JSON document, "RESULT" always filled.
struct Reply {
    int httpStatus = 200;
    Json::Value body{Json::objectValue};
    // For the server's own log only (never sent): why an internal error happened.
    std::string logNote;

    static Reply ok();
    static Reply failure(ReplyStatus status, int httpStatus, const std::string& message);

    ReplyStatus status() const;
    // Compact JSON text.
    std::string text() const;
};

}  // namespace gameserver
