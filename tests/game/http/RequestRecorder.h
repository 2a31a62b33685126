// A request delegate that writes down every call, and whether it came on the main thread.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "supports/SHHttpRequest.h"
#include "supports/SHHttpRequestDelegate.h"

// Outcome calls go through note() and progress calls fill a list of their own; both check the
// calling thread first. Assigning a fresh RequestRecorder() clears the records between two
// requests in one test.
class RequestRecorder : public SHSupports::SHHttpRequestDelegate {
public:
    void requestDidFailed(SHSupports::SHHttpRequest* request) override { note("failed", request); }
    void requestDidFinished(SHSupports::SHHttpRequest* request) override { note("finished", request); }
    void progressDidChanged(SHSupports::SHHttpRequest* request) override {
        checkThread();
        progress.push_back(request->getProgress());
    }

    bool done() const { return !outcomes.empty(); }

    std::vector<std::string> outcomes;
    std::vector<double> progress;
    std::string body;
    // Starts at -1 so that a recorder nobody has called differs from a finished transfer, which
    // reports 0.
    int resultCode = -1;
    bool offMainThread = false;

private:
    void note(const char* outcome, SHSupports::SHHttpRequest* request) {
        checkThread();
        outcomes.push_back(outcome);
        body = request->getResponse();
        resultCode = request->getResultCode();
    }
    void checkThread() {
        if (std::this_thread::get_id() != mainThread_) offMainThread = true;
    }

    // Taken when the recorder is constructed, so it has to be created on the thread that runs the
    // frames.
    std::thread::id mainThread_ = std::this_thread::get_id();
};
