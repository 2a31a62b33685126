// A sprite that shows a picture from a URL: a placeholder until the picture is there, the cached
// file on later runs, a fail picture (if any) when it cannot be had. Leaving the scene stops
// listening; coming back asks again.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "supports/SHDownloadManagerDelegate.h"

namespace SHUI {

class SHSpriteWeb : public engine::Sprite, public SHSupports::SHDownloadManagerDelegate {
public:
    enum State { Downloading = 0, Failed = 1, Idle = 2, Cancelled = 3 };

    static SHSpriteWeb* create(const std::string& url, const std::string& placeholderImage,
                               const std::string& failImage, bool autoResize);
    ~SHSpriteWeb() override;

    // A given image becomes the placeholder; a given URL is asked for; no URL shows the
    // placeholder alone and drops what an earlier URL was still fetching.
    void setImage(const std::string& url, const std::string& image);
    virtual void setRequestUrl(const std::string& url);
    virtual const std::string& getRequestUrl() const { return requestUrl_; }
    virtual bool getAutoResize() const { return autoResize_; }
    virtual void setAutoResize(bool autoResize) { autoResize_ = autoResize; }
    State getState() const { return state_; }

    void downloadDidFail(const std::string& url, int tag) override;
    void downloadDidFinish(const std::string& url, const std::string& filePath, int tag) override;

    void onEnter() override;
    void onExit() override;

private:
    bool initWeb(const std::string& url, const std::string& placeholderImage, const std::string& failImage,
                 bool autoResize);
    void downloadDidFinishUI(float dt);
    void downloadDidFailUI(float dt);
    void showFile(const std::string& image);
    void stopListening();
    // Stops listening and forgets a delivery already on its way to the next frame.
    void dropDelivery();

    std::string requestUrl_;
    std::string placeholderImage_;
    std::string failImage_;
    bool autoResize_ = false;
    bool listening_ = false;
    State state_ = Idle;
};

}  // namespace SHUI
