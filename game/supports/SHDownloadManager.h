// Downloads each URL to a file once, however many listeners ask for it, and tells every listener
// of the URL when the file is there or the download failed. Main thread only. Listeners are not
// owned: they must cancel themselves before they go away.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/RefPtr.h"
#include "supports/SHDownloadManagerDelegate.h"
#include "supports/SHHttpRequest.h"
#include "supports/SHHttpRequestDelegate.h"

namespace SHSupports {

class SHDownloadManager : public SHHttpRequestDelegate {
public:
    static SHDownloadManager* shareManager();

    // An empty save path means the cache file of the URL. The tag reported is the one of the
    // listener that started the download.
    void addDownloadURL(SHDownloadManagerDelegate* delegate, const std::string& url,
                        const std::string& savePath, int tag);
    void cancelDelegate(SHDownloadManagerDelegate* delegate);
    void cancelDelegateForURL(SHDownloadManagerDelegate* delegate, const std::string& url);

    // The running download of the URL, or null.
    SHHttpRequest* requestForURL(const std::string& url) const;

    void requestDidFinished(SHHttpRequest* request) override;
    void requestDidFailed(SHHttpRequest* request) override;

private:
    SHDownloadManager() = default;
    using Listeners = std::set<SHDownloadManagerDelegate*>;

    void removeListener(SHDownloadManagerDelegate* delegate, const std::string& url);
    // Takes the URL's listeners and request out of the tables and tells each listener that is
    // still listening at the moment of its call.
    template <class Tell>
    void deliver(SHHttpRequest* request, Tell tell);

    static std::unique_ptr<SHDownloadManager> m_pInstance;
    std::map<std::string, engine::RefPtr<SHHttpRequest>> requests;
    std::map<std::string, Listeners> listeners;
    // Listeners of the delivery in progress; a listener cancelled by another's callback is
    // removed here too and not called.
    Listeners* delivering = nullptr;
};

}  // namespace SHSupports
