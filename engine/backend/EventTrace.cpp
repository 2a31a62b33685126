/*
 * Turns engine events into lines of JSON and appends them to a stream. The on... callbacks and the
 * static emit all end in write, which builds a line from the current frame number, the type and
 * the fields, then outputs it under a mutex. Values are converted by appendValue, which recurses
 * into vectors and maps and leaves strings and fractional numbers to the two helpers above it. The
 * installed trace is a process-wide atomic pointer that emit consults on each call.
 */
#include "engine/backend/EventTrace.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::atomic<EventTrace*> installedTrace{nullptr};

void appendEscaped(std::string& out, const std::string& text) {
    out += '"';
    // Bytes are read as unsigned so that UTF-8 bytes of 0x80 and up do not turn negative where
    // char is signed, which would send them into the control-character branch below.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);  // UTF-8 passes through unchanged
                }
        }
    }
    out += '"';
}

// JSON has no NaN or infinity, hence null. 3.0 prints as 3; a float 0.1 widened to double is about
// 0.100000001, and seven significant digits bring it back to 0.1. From 1e15 up, whole numbers use
// the short form too, so 1e20 becomes 1e+20 and the text stays well inside the buffer.
void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Whole numbers print as integers; others with enough digits for a float's worth.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.7g", v);
    out += buf;
}

void appendValue(std::string& out, const Value& value) {
    switch (value.getType()) {
        case Value::Type::NONE:
            out += "null";
            break;
        case Value::Type::STRING:
            appendEscaped(out, value.asString());
            break;
        case Value::Type::INTEGER:
            out += std::to_string(static_cast<long long>(value.asDouble()));
            break;
        case Value::Type::FLOAT:
            appendNumber(out, value.asDouble());
            break;
        case Value::Type::BOOLEAN:
            out += value.asBool() ? "true" : "false";
            break;
        case Value::Type::VECTOR: {
            out += '[';
            bool first = true;
            for (const Value& item : value.asValueVector()) {
                if (!first) out += ',';
                first = false;
                appendValue(out, item);
            }
            out += ']';
            break;
        }
        case Value::Type::MAP: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.asValueMap()) {
                if (!first) out += ',';
                first = false;
                appendEscaped(out, key);
                out += ':';
                appendValue(out, item);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

EventTrace::EventTrace(std::ostream& out) : out_(&out) {}

std::unique_ptr<EventTrace> EventTrace::open(const std::string& path, std::string* error) {
    // Binary mode keeps each newline a single byte on platforms that would otherwise translate it.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!*file) {
        if (error) *error = "cannot write the event trace '" + path + "'";
        return nullptr;
    }
    // The default constructor is private, so make_unique cannot reach it.
    std::unique_ptr<EventTrace> trace(new EventTrace());
    trace->out_ = file.get();
    // Moving the pointer hands over ownership without moving the stream itself, so out_ stays
    // valid.
    trace->file_ = std::move(file);
    return trace;
}

void EventTrace::install(EventTrace* trace) {
    installedTrace = trace;
}
EventTrace* EventTrace::installed() {
    return installedTrace;
}

void EventTrace::emit(const std::string& type, const Fields& fields) {
    // The pointer is loaded once, so the null check and the call use the same trace even if
    // another thread installs a different one in between.
    if (EventTrace* trace = installedTrace.load()) trace->write(type, fields);
}

std::string EventTrace::toJson(const Value& value) {
    std::string out;
    appendValue(out, value);
    return out;
}

void EventTrace::write(const std::string& type, const Fields& fields) {
    // The whole line is built before the lock is taken, so threads wait only for the output
    // itself. With frame 12, a sound named a gives {"frame":12,"type":"sound","name":"a"}.
    std::string line = "{\"frame\":" + std::to_string(frame_.load()) + ",\"type\":";
    appendEscaped(line, type);
    for (const auto& [key, value] : fields) {
        line += ',';
        appendEscaped(line, key);
        line += ':';
        appendValue(line, value);
    }
    line += "}\n";
    std::lock_guard<std::mutex> lock(mutex_);
    // Flushed per line so a trace survives a crash and can be followed while the game runs.
    *out_ << line << std::flush;
}

void EventTrace::onSceneChanged(const std::string& name) {
    write("scene", {{"name", Value(name)}});
}

void EventTrace::onMessageBox(const std::string& title, const std::string& text) {
    write("message_box", {{"title", Value(title)}, {"text", Value(text)}});
}

void EventTrace::onNotification(const std::string& name) {
    write("notification", {{"name", Value(name)}});
}

void EventTrace::onSound(const std::string& name) {
    write("sound", {{"name", Value(name)}});
}

void EventTrace::onMusic(const std::string& name, float volume) {
    write("music", {{"name", Value(name)}, {"volume", Value(static_cast<double>(volume))}});
}

}  // namespace engine
