// The event trace: one JSON object a line, each with "frame" and "type" and then the event's own
// fields in the order given. The desktop shell installs one when asked (--events FILE); game code
// reports through `EventTrace::emit`, which does nothing when no trace is installed. Writing is
// thread-safe (platform callbacks report from their own threads); the frame number is the one the
// shell announced last, so no other thread reads the Director.
#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Value.h"
#include "engine/runtime/EngineEvents.h"

namespace engine {

class EventTrace : public EngineEvents, public AudioListener {
public:
    using Fields = std::vector<std::pair<std::string, Value>>;

    // Writes to the stream, which must outlive the trace.
    explicit EventTrace(std::ostream& out);
    // Creates or truncates the file; null with a reason in *error when it cannot be opened.
    static std::unique_ptr<EventTrace> open(const std::string& path, std::string* error);

    // The trace game code reaches; not owned (null: none).
    static void install(EventTrace* trace);
    static EventTrace* installed();
    // Writes to the installed trace, if any.
    static void emit(const std::string& type, const Fields& fields = {});

    // The frame the following events belong to.
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    std::uint64_t frame() const { return frame_; }

    void write(const std::string& type, const Fields& fields = {});

    // One value as JSON (strings escaped, containers nested, non-finite numbers as null).
    static std::string toJson(const Value& value);

    void onSceneChanged(const std::string& name) override;
    void onMessageBox(const std::string& title, const std::string& text) override;
    void onNotification(const std::string& name) override;
    void onSound(const std::string& name) override;
    void onMusic(const std::string& name, float volume) override;

private:
    EventTrace() = default;

    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_ = nullptr;
    std::mutex mutex_;
    std::atomic<std::uint64_t> frame_{0};
};

}  // namespace engine
