/*
 * Shares one running request among all listeners of a URL. Two tables keyed by URL hold the
 * listeners and the requests; addDownloadURL fills them, and the request reports back through
 * requestDidFinished or requestDidFailed, which both pass to deliver. Cancelling takes a listener
 * out of the tables and out of a delivery in progress, and stops the request once its URL has no
 * listener left.
 */
#include "supports/SHDownloadManager.h"

#include <vector>

#include "supports/SHCacheManager.h"

namespace SHSupports {

std::unique_ptr<SHDownloadManager> SHDownloadManager::m_pInstance;

SHDownloadManager* SHDownloadManager::shareManager() {
    if (!m_pInstance) m_pInstance.reset(new SHDownloadManager());
    return m_pInstance.get();
}

void SHDownloadManager::addDownloadURL(SHDownloadManagerDelegate* delegate, const std::string& url,
                                       const std::string& savePath, int tag) {
    if (!delegate) return;
    // A set, so a delegate that asks twice for the same URL is called once.
    listeners[url].insert(delegate);
    if (requests.count(url)) return;  // the running download serves the new listener too

    engine::RefPtr<SHHttpRequest> request = SHHttpRequest::requestWithURL(url, this);
    if (!request) return;
    request->requestType = tag;
    request->setFileSavePath(savePath.empty() ? SHCacheManager::shareManager()->fullFilePathForURL(url)
                                              : savePath);
    // Stored before sending because sendRequest can report failure before it returns, and deliver
    // ignores a request that is not in the table. The entry also keeps the request alive.
    requests[url] = request;
    request->sendRequest();
}

void SHDownloadManager::cancelDelegate(SHDownloadManagerDelegate* delegate) {
    // Collected first because removeListener erases entries from the map being walked.
    std::vector<std::string> urls;
    for (const auto& entry : listeners)
        if (entry.second.count(delegate)) urls.push_back(entry.first);
    for (const std::string& url : urls) removeListener(delegate, url);
    if (delivering) delivering->erase(delegate);
}

void SHDownloadManager::cancelDelegateForURL(SHDownloadManagerDelegate* delegate, const std::string& url) {
    removeListener(delegate, url);
    if (delivering) delivering->erase(delegate);
}

void SHDownloadManager::removeListener(SHDownloadManagerDelegate* delegate, const std::string& url) {
    auto entry = listeners.find(url);
    if (entry == listeners.end()) return;
    entry->second.erase(delegate);
    // With two listeners, the first cancel leaves the download running; the second one stops it.
    if (!entry->second.empty()) return;
    listeners.erase(entry);

    auto running = requests.find(url);
    if (running == requests.end()) return;
    running->second->setDelegate(nullptr);
    running->second->cancelRequest();
    requests.erase(running);
}

SHHttpRequest* SHDownloadManager::requestForURL(const std::string& url) const {
    auto running = requests.find(url);
    return running == requests.end() ? nullptr : running->second.get();
}

template <class Tell>
void SHDownloadManager::deliver(SHHttpRequest* request, Tell tell) {
    const std::string url = request->getRequestURL();
    // A request is heard only while it is the one stored for its URL, so a late report from a
    // replaced one does nothing.
    auto running = requests.find(url);
    auto entry = listeners.find(url);
    if (running == requests.end() || running->second.get() != request || entry == listeners.end()) return;

    // Out of the tables first: a listener may ask for the same URL again from its callback.
    engine::RefPtr<SHHttpRequest> keep = running->second;
    Listeners pending = std::move(entry->second);
    listeners.erase(entry);
    requests.erase(running);

    // A callback can start a download that fails at once and so enters deliver again; the outer
    // set is put back afterwards.
    Listeners* outer = delivering;
    delivering = &pending;
    while (!pending.empty()) {
        // Taken from the front anew each time, since a callback may erase others: if A cancels B,
        // C comes next, and no iterator is left dangling.
        SHDownloadManagerDelegate* listener = *pending.begin();
        pending.erase(pending.begin());
        tell(listener, url);
    }
    delivering = outer;
}

void SHDownloadManager::requestDidFinished(SHHttpRequest* request) {
    std::string path = request->getFileSavePath();
    int tag = request->requestType;
    deliver(request, [&](SHDownloadManagerDelegate* listener, const std::string& url) {
        listener->downloadDidFinish(url, path, tag);
    });
}

void SHDownloadManager::requestDidFailed(SHHttpRequest* request) {
    int tag = request->requestType;
    deliver(request, [&](SHDownloadManagerDelegate* listener, const std::string& url) {
        listener->downloadDidFail(url, tag);
    });
}

}  // namespace SHSupports
