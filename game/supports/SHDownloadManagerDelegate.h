// Hears when a download of SHDownloadManager is there or has failed; main thread only.
#pragma once

#include <string>

namespace SHSupports {

class SHDownloadManagerDelegate {
public:
    virtual ~SHDownloadManagerDelegate() = default;
    virtual void downloadDidFail(const std::string& url, int tag) = 0;
    virtual void downloadDidFinish(const std::string& url, const std::string& filePath, int tag) = 0;
};

}  // namespace SHSupports
