// Receives the outcome of an SHHttpRequest, always on the main thread.
#pragma once

namespace SHSupports {

class SHHttpRequest;

class SHHttpRequestDelegate {
public:
    virtual ~SHHttpRequestDelegate() = default;
    virtual void requestDidFailed(SHHttpRequest* request) = 0;
    virtual void requestDidFinished(SHHttpRequest* request) = 0;
    virtual void progressDidChanged(SHHttpRequest* request) { (void)request; }
};

}  // namespace SHSupports
