#include "SimJson.h"

#include <cstdio>

#include "engine/backend/EventTrace.h"
#include "engine/core/Value.h"

std::string SimJson::quote(const std::string& text) {
    // The same escaping as the event trace, so both tools write the same JSON strings.
    return engine::EventTrace::toJson(engine::Value(text));
}
