/*
 * Builds answers around a "RESULT" block and writes them out as text. Handlers start from one of
 * the two factories and add their own keys to the body.
 */
#include "Reply.h"

#include <json/writer.h>

namespace gameserver {

namespace {

Json::Value result(ReplyStatus status, const std::string& message) {
    Json::Value value(Json::objectValue);
    value["STATUS"] = static_cast<Json::UInt>(status);
    value["MSG"] = message;
    return value;
}

}  // namespace

Reply Reply::ok() {
    Reply reply;
    reply.body["RESULT"] = result(ReplyStatus::Ok, "ok");
    return reply;
}

Reply Reply::failure(ReplyStatus status, int httpStatus, const std::string& message) {
    Reply reply;
    reply.httpStatus = httpStatus;
    reply.body["RESULT"] = result(status, message);
    return reply;
}

// The status is kept only in the body; without a "RESULT" block it would read as 0, which is
// BadRequest.
ReplyStatus Reply::status() const {
    return static_cast<ReplyStatus>(body["RESULT"]["STATUS"].asUInt());
}

std::string Reply::text() const {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, body);
}

}  // namespace gameserver
