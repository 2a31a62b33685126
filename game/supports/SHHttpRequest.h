// One HTTP GET or POST on a worker thread of its own (libcurl's easy interface), reported to the
// delegate on the main thread by a poll that runs every frame. The body goes to memory or to a
// file. A request may instead be served from the response cache, and a "bundle://" URL reads one
// of the game's own resource files; both deliver on the next frame.
//
// Threads: the worker sees a copy of the request's settings taken when it starts; everything it
// shares with the main thread (progress, finished, cancelled, result code, the body in memory, the
// running flag) is guarded by the request's own mutex. libcurl's global set-up and handle creation
// are serialised by one class-wide mutex (SHHttpTransfer). The worker holds a reference for the transfer and
// gives it back on the main thread, so the request is always destroyed there.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/RefPtr.h"
#include "supports/SHHttpRequestDelegate.h"
#include "supports/SHHttpTransfer.h"
#include "supports/SHThread.h"

namespace SHSupports {

class SHHttpRequest : public SHThread {
public:
    // libcurl's result when the save file cannot be opened.
    static constexpr int RESULT_CANNOT_WRITE_FILE = 2;
    // The most a body may hold: in memory (server answers are a few kilobytes) and in a file (a
    // downloaded picture). A longer one fails the request, so no server can exhaust the memory or
    // the disk.
    static constexpr std::size_t MAX_MEMORY_BODY = 1024 * 1024;
    static constexpr std::size_t MAX_FILE_BODY = 16 * 1024 * 1024;
    static const std::string preFixLocalURL;

    // Autoreleased request for the URL; nothing is sent until sendRequest().
    static SHHttpRequest* requestWithURL(const std::string& url, SHHttpRequestDelegate* delegate);

    SHHttpRequest() = default;
    ~SHHttpRequest() override = default;
    bool initWithURL(const std::string& url, SHHttpRequestDelegate* delegate);

    virtual bool getIsPostMethod() const { return isPostMethod; }
    virtual void setIsPostMethod(bool post) { isPostMethod = post; }
    virtual bool getIsCacheResult() const { return isCacheResult; }
    virtual void setIsCacheResult(bool cache) { isCacheResult = cache; }
    virtual double getExpiredSeconds() const { return expiredSeconds; }
    virtual void setExpiredSeconds(double seconds) { expiredSeconds = seconds; }
    virtual unsigned getTimeout() const { return timeout; }
    virtual void setTimeout(unsigned seconds) { timeout = seconds; }
    virtual unsigned getConnectTimeout() const { return connectTimeout; }
    virtual void setConnectTimeout(unsigned seconds) { connectTimeout = seconds; }
    virtual const std::string& getRequestURL() const { return requestURL; }
    virtual void setRequestURL(const std::string& url) { requestURL = url; }
    virtual const std::string& getPostData() const { return postData; }
    virtual void setPostData(const std::string& data) { postData = data; }
    virtual const std::string& getFileSavePath() const { return fileSavePath; }
    virtual void setFileSavePath(const std::string& path) { fileSavePath = path; }
    virtual SHHttpRequestDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(SHHttpRequestDelegate* newDelegate) { delegate = newDelegate; }
    // A copy of the body received so far (complete once the delegate has been told).
    virtual std::string getResponse() const;

    // The progress (0..1) last reported to the delegate.
    double getProgress() const { return lastProgress; }
    // libcurl's result of the last transfer (0 = success), once finished.
    int getResultCode() const;
    bool getIsFinished() const;
    // True from sendRequest() until the worker is done or the request is cancelled.
    bool isRunning() const;

    // Main thread. Does nothing while a worker of this request still runs.
    void sendRequest();
    // Stops all reporting at once and asks the worker to abort; the delegate hears nothing more.
    void cancelRequest();

    static bool isLocalNetworkUrl(const std::string& url);
    static std::string localNetworkFile(const std::string& url);

    std::string requestCacheKey() const;
    bool checkCache() const;
    void cacheRespone();
    void deleteCache();

    // Workers still alive in the process (including cancelled ones that have not ended yet).
    static int activeWorkerCount();

    // A tag for the creator's own use (the server layer keeps the transaction kind here).
    int requestType = 0;

private:
    static void threadExcute(engine::RefPtr<SHHttpRequest> self, unsigned id, SHHttpTransfer::Options options,
                             std::string savePath);
    void finishTransfer(unsigned id, int result);
    void startWorker();
    bool readLocalFile();
    void performCallBackOnce();
    void delayCallBack();
    void responseSchedule();
    void stopPoll();

    std::string requestURL;
    bool isPostMethod = false;
    std::string postData;
    std::string fileSavePath;
    bool isCacheResult = false;
    double expiredSeconds = 0;
    unsigned timeout = 0;
    unsigned connectTimeout = 0;
    SHHttpRequestDelegate* delegate = nullptr;

    // Shared with the worker, under `mutex`.
    mutable std::mutex mutex;
    std::string response;
    double progress = 0;
    bool isFinished = false;
    bool isCanceled = false;
    int resultCode = 0;
    bool workerRunning = false;
    // Tells the current transfer apart from a cancelled one that has not ended yet.
    unsigned transferId = 0;

    // Main thread only.
    double lastProgress = 0;
    bool polling = false;
    // The scheduler does not own its targets: these keep the request alive while a poll or a
    // next-frame delivery is pending.
    engine::RefPtr<SHHttpRequest> pollKeepAlive;
    engine::RefPtr<SHHttpRequest> onceKeepAlive;

    static std::atomic<int> activeWorkers;
};

}  // namespace SHSupports
