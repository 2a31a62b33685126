/*
 * Keeps counters, the last upload and two replaceable handlers in one process-wide state. Each
 * request is recorded first and then passed on, so a handler that reads the counts already sees
 * its own request.
 */
#include "CNLevelServices.h"

#include "platform/MXSharers.h"

namespace {
struct State {
    int uploads = 0;
    CNLevelServices::Upload last;
    int exitConfirms = 0;
    std::function<void(int, int, int)> uploadHandler;
    std::function<void()> exitHandler;
};
// Built on first use, so a handler can be installed at any point of startup.
State& state() {
    static State s;
    return s;
}
}  // namespace

void CNLevelServices::uploadScore(int scene, int level, int score) {
    State& s = state();
    ++s.uploads;
    s.last = Upload{scene, level, score};
    if (s.uploadHandler) s.uploadHandler(scene, level, score);
}

void CNLevelServices::showExitConfirmDlg() {
    State& s = state();
    ++s.exitConfirms;
    // An installed handler replaces the platform's dialog; without one the dialog is shown,
    // whereas an upload without a handler is only recorded.
    if (s.exitHandler) {
        s.exitHandler();
    } else {
        MXSharers::showExitConfirmDlg();
    }
}

void CNLevelServices::setUploadHandler(std::function<void(int, int, int)> handler) {
    state().uploadHandler = std::move(handler);
}

void CNLevelServices::setExitConfirmHandler(std::function<void()> handler) {
    state().exitHandler = std::move(handler);
}

int CNLevelServices::uploadCount() {
    return state().uploads;
}
CNLevelServices::Upload CNLevelServices::lastUpload() {
    return state().last;
}
int CNLevelServices::exitConfirmCount() {
    return state().exitConfirms;
}

void CNLevelServices::resetForTests() {
    State& s = state();
    s.uploads = 0;
    s.last = Upload{};
    s.exitConfirms = 0;
    s.uploadHandler = nullptr;
    s.exitHandler = nullptr;
}
