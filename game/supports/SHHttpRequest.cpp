/*
 * Answers a request from a cache file, a bundled resource or a network transfer on a detached
 * thread. sendRequest picks the source; cached and bundled answers are announced by a one-shot
 * scheduler call, while a transfer is watched by responseSchedule. The worker and the main thread
 * share the response, progress and result under the mutex, and the worker never calls the delegate
 * itself. Each transfer has its own id, so a cancelled worker cannot complete a request that was
 * sent again. The request holds references to itself while a scheduler call is pending.
 */
#include "supports/SHHttpRequest.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/io/AtomicFile.h"
#include "supports/SHCacheManager.h"
#include "supports/SHHttpTransfer.h"

namespace SHSupports {

const std::string SHHttpRequest::preFixLocalURL = "bundle://";
// Counts a worker until its thread function ends, so a cancelled transfer is included until it
// notices.
std::atomic<int> SHHttpRequest::activeWorkers{0};

namespace {

const char* const kPollKey = "responseSchedule";
const char* const kOnceKey = "delayCallBack";

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// Hands a self-reference back without deleting the object inside its own callback.
void releaseAtFrameEnd(engine::RefPtr<SHHttpRequest>& keepAlive) {
    if (SHHttpRequest* request = keepAlive.detach()) request->autorelease();
}

// A resource name may not leave the game's resources.
bool isSafeResourceName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::istringstream parts(name);
    std::string part;
    // Only a whole part equal to ".." is refused: "img/../x" fails, "img/a..b" passes.
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}

}  // namespace

// Nothing is sent yet: options such as the save path are set on the returned object before
// sendRequest.
SHHttpRequest* SHHttpRequest::requestWithURL(const std::string& url, SHHttpRequestDelegate* delegate) {
    return engine::createAutoreleased<SHHttpRequest>(
        [&](SHHttpRequest& request) { return request.initWithURL(url, delegate); });
}

bool SHHttpRequest::initWithURL(const std::string& url, SHHttpRequestDelegate* newDelegate) {
    requestURL = url;
    delegate = newDelegate;
    return true;
}

std::string SHHttpRequest::getResponse() const {
    // Returns a copy made under the lock, because the worker may be appending to the string.
    std::lock_guard<std::mutex> lock(mutex);
    return response;
}

int SHHttpRequest::getResultCode() const {
    std::lock_guard<std::mutex> lock(mutex);
    return resultCode;
}

bool SHHttpRequest::getIsFinished() const {
    std::lock_guard<std::mutex> lock(mutex);
    return isFinished;
}

bool SHHttpRequest::isRunning() const {
    std::lock_guard<std::mutex> lock(mutex);
    return workerRunning;
}

int SHHttpRequest::activeWorkerCount() {
    return activeWorkers.load();
}

bool SHHttpRequest::isLocalNetworkUrl(const std::string& url) {
    // A URL shorter than the prefix simply compares unequal.
    return url.compare(0, preFixLocalURL.size(), preFixLocalURL) == 0;
}

std::string SHHttpRequest::localNetworkFile(const std::string& url) {
    return isLocalNetworkUrl(url) ? url.substr(preFixLocalURL.size()) : std::string();
}

std::string SHHttpRequest::requestCacheKey() const {
    // The body is part of the key, so posts with different data to one URL get separate entries.
    return SHCacheManager::keyForURL(postData.empty() ? requestURL : requestURL + postData);
}

bool SHHttpRequest::checkCache() const {
    // Truncated to whole seconds; out-of-range limits are clamped instead of overflowing the cast.
    int seconds = 0;
    // 59.9 becomes 59. NaN fails both comparisons and leaves 0.
    if (expiredSeconds >= static_cast<double>(INT_MAX))
        seconds = INT_MAX;
    else if (expiredSeconds <= static_cast<double>(INT_MIN))
        seconds = INT_MIN;
    else if (!std::isnan(expiredSeconds))
        seconds = static_cast<int>(expiredSeconds);
    return !SHCacheManager::shareManager()->isDataExpiredForKey(requestCacheKey(), seconds);
}

void SHHttpRequest::cacheRespone() {
    std::string body = getResponse();
    // An empty body is not stored, as an empty file would read back as missing. A transfer with a
    // save path leaves the response empty, so it is not cached here either.
    if (!isCacheResult || body.empty()) return;
    SHCacheManager::shareManager()->writeDataForKey(requestCacheKey(), body, false);
}

void SHHttpRequest::deleteCache() {
    SHCacheManager::shareManager()->deleteDataForKey(requestCacheKey());
}

void SHHttpRequest::sendRequest() {
    if (isRunning()) return;

    // Cache path: a fresh entry answers without the network.
    if (isCacheResult && checkCache()) {
        std::string cached;
        SHCacheManager::shareManager()->getDataForKey(requestCacheKey(), cached, false);
        {
            std::lock_guard<std::mutex> lock(mutex);
            response = std::move(cached);
        }
        // Goes through the scheduler so that the delegate is not called from inside sendRequest.
        performCallBackOnce();
        return;
    }

    lastProgress = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        isFinished = false;
        isCanceled = false;
        progress = 0;
        resultCode = 0;
        response.clear();
    }

    if (isLocalNetworkUrl(requestURL)) {
        // The result is not needed: a failed read leaves the response empty, which delayCallBack
        // reports as a failure. An empty resource is reported the same way.
        readLocalFile();
        performCallBackOnce();
        return;
    }

    // Without a delegate nobody would hear the answer, so nothing is sent.
    if (delegate) startWorker();
}

bool SHHttpRequest::readLocalFile() {
    std::string name = localNetworkFile(requestURL);
    if (!isSafeResourceName(name)) return false;
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::lock_guard<std::mutex> lock(mutex);
    response += bytes;
    return true;
}

void SHHttpRequest::startWorker() {
    SHHttpTransfer::globalInit();
    unsigned id;
    {
        std::lock_guard<std::mutex> lock(mutex);
        workerRunning = true;
        // The new id shuts out a worker from an earlier, cancelled send, which isCanceled no
        // longer stops once sendRequest has cleared it.
        id = ++transferId;
    }
    // The worker gets its own copy of the settings: the main thread may change them meanwhile.
    SHHttpTransfer::Options options;
    options.url = requestURL;
    if (isPostMethod) options.postData = postData;
    options.timeout = timeout;
    options.connectTimeout = connectTimeout;

    // Counted before the thread exists, so that a quick worker cannot subtract first.
    activeWorkers.fetch_add(1);
    try {
        std::thread(&SHHttpRequest::threadExcute, engine::RefPtr<SHHttpRequest>(this), id, std::move(options),
                    fileSavePath)
            .detach();
    } catch (const std::system_error&) {
        // The thread could not be started: the count and the running flag are taken back, and the
        // delegate hears of it before sendRequest returns.
        activeWorkers.fetch_sub(1);
        {
            std::lock_guard<std::mutex> lock(mutex);
            workerRunning = false;
        }
        if (delegate) delegate->requestDidFailed(this);
        return;
    }
    polling = true;
    // The scheduled lambda holds a bare this, so the request must stay alive until stopPoll.
    pollKeepAlive = this;
    scheduler()->schedule([this](float) { responseSchedule(); }, this, 0, false, kPollKey);
}

// Runs on the worker thread. Everything it needs from the settings arrives by value, and self
// keeps the request alive even if its owner lets go.
void SHHttpRequest::threadExcute(engine::RefPtr<SHHttpRequest> self, unsigned id,
                                 SHHttpTransfer::Options options, std::string savePath) {
    SHHttpRequest* request = self.get();
    // Reads shared fields, so the mutex must be held; both callbacks below lock it first.
    auto stillWanted = [request, id]() { return !request->isCanceled && request->transferId == id; };
    int result = 0;
    std::unique_ptr<engine::AtomicFile> file;
    if (!savePath.empty()) file = std::make_unique<engine::AtomicFile>(savePath);
    if (file && !file->isOpen()) {
        result = RESULT_CANNOT_WRITE_FILE;
    } else {
        SHHttpTransfer::WriteFunction write = [&](const char* bytes, std::size_t length) {
            std::unique_lock<std::mutex> lock(request->mutex);
            if (!stillWanted()) return false;
            if (!file) {
                request->response.append(bytes, length);
                return true;
            }
            // The file is the worker's own: no need to hold up the main thread while writing.
            lock.unlock();
            return file->write(bytes, length);
        };
        SHHttpTransfer::ProgressFunction onProgress = [&](double dlTotal, double dlNow, double ulTotal,
                                                          double ulNow) {
            std::lock_guard<std::mutex> lock(request->mutex);
            // Without a download total the upload sets the progress, and with neither it stays as
            // it was, which also avoids dividing by zero. 50 of 200 bytes give 0.25.
            if (dlTotal == 0) {
                if (ulTotal != 0) request->progress = ulNow / ulTotal;
            } else {
                request->progress = dlNow / dlTotal;
            }
            return stillWanted();
        };
        result = SHHttpTransfer::perform(options, write, onProgress);
        // The file appears under its name only when complete.
        if (file && result == 0 && !file->commit()) result = RESULT_CANNOT_WRITE_FILE;
        if (file) file->discard();
    }
    // Must come before self is moved away below, since request is only a bare pointer into it.
    request->finishTransfer(id, result);

    // The last reference may go here: give it back on the main thread, where the request lives.
    engine::Director::getInstance()->runOnMainThread([keep = std::move(self)]() mutable { keep.reset(); });
    // The counter is static, so it may be touched after the reference is gone.
    activeWorkers.fetch_sub(1);
}

void SHHttpRequest::finishTransfer(unsigned id, int result) {
    std::lock_guard<std::mutex> lock(mutex);
    if (transferId != id) return;  // a cancelled transfer whose request was sent again
    // Result and finished flag change under one lock, so the poll cannot see a finished transfer
    // with an old result.
    resultCode = result;
    isFinished = true;
    workerRunning = false;
}

void SHHttpRequest::responseSchedule() {
    double nowProgress;
    bool canceled, finished;
    int result;
    {
        // The values are copied and the lock released before any delegate call: getters such as
        // getResponse lock the same non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> lock(mutex);
        nowProgress = progress;
        canceled = isCanceled;
        finished = isFinished;
        result = resultCode;
    }

    if (nowProgress != lastProgress) {
        lastProgress = nowProgress;
        if (delegate && !canceled) delegate->progressDidChanged(this);
        if (!polling) return;  // the delegate cancelled the request
    }
    if (!finished) return;
    // Stopped before the delegate is told, so a delegate that sends the request again starts a new
    // poll that is not torn down here.
    stopPoll();

    if (result != 0) {
        // Also removes a file that an earlier download left at this path.
        if (!fileSavePath.empty()) ::unlink(fileSavePath.c_str());
        if (delegate && !canceled) delegate->requestDidFailed(this);
        return;
    }
    // Stored first, so the entry can already be read from the callback; this happens without a
    // delegate too.
    if (isCacheResult) cacheRespone();
    if (delegate && !canceled) delegate->requestDidFinished(this);
}

void SHHttpRequest::stopPoll() {
    // Makes repeated calls harmless, as both completion and cancelRequest come through here.
    if (!polling) return;
    polling = false;
    scheduler()->unschedule(kPollKey, this);
    releaseAtFrameEnd(pollKeepAlive);
}

void SHHttpRequest::performCallBackOnce() {
    onceKeepAlive = this;
    scheduler()->scheduleOnce([this](float) { delayCallBack(); }, this, 0, kOnceKey);
}

void SHHttpRequest::delayCallBack() {
    // Given back before the callback, so a delegate that sends again can set a new reference. The
    // object itself lives on until the autorelease.
    releaseAtFrameEnd(onceKeepAlive);
    if (!delegate) return;
    if (getResponse().empty())
        delegate->requestDidFailed(this);
    else
        delegate->requestDidFinished(this);
}

// Does not wait for the worker, which notices the flag at its next write or progress call. The
// delegate is not told, and the request may be sent again at once because workerRunning is already
// false.
void SHHttpRequest::cancelRequest() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        workerRunning = false;
        isCanceled = true;
    }
    stopPoll();
    if (onceKeepAlive) {
        scheduler()->unschedule(kOnceKey, this);
        releaseAtFrameEnd(onceKeepAlive);
    }
}

}  // namespace SHSupports
