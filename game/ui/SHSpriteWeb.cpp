/*
 * Loads a sprite's picture from a bundle path, the cache or a download, and falls back to a fail
 * picture. setRequestUrl picks the source; bundle and cached pictures go to downloadDidFinishUI at
 * once, while download callbacks only schedule it or its failing twin. state_ tells whether a
 * request should be repeated, and listening_ whether the download manager still has this sprite as
 * a delegate. Cancelling uses requestUrl_, so it has to happen before that address is replaced.
 */
#include "ui/SHSpriteWeb.h"

#include "engine/core/RefPtr.h"
#include "engine/io/TextureCache.h"
#include "supports/SHCacheManager.h"
#include "supports/SHDownloadManager.h"

namespace SHUI {

namespace {
const std::string kBundle = "bundle://";
bool isBundle(const std::string& url) {
    return url.compare(0, kBundle.size(), kBundle) == 0;
}
}  // namespace

SHSpriteWeb* SHSpriteWeb::create(const std::string& url, const std::string& placeholderImage,
                                 const std::string& failImage, bool autoResize) {
    return engine::createAutoreleased<SHSpriteWeb>(
        [&](SHSpriteWeb& s) { return s.initWeb(url, placeholderImage, failImage, autoResize); });
}

SHSpriteWeb::~SHSpriteWeb() {
    // The manager was given a raw this, so a pending registration has to be withdrawn before the
    // object is gone.
    stopListening();
}

bool SHSpriteWeb::initWeb(const std::string& url, const std::string& placeholderImage,
                          const std::string& failImage, bool autoResize) {
    if (!initWithFile(placeholderImage)) return false;
    placeholderImage_ = placeholderImage;
    failImage_ = failImage;
    autoResize_ = autoResize;
    // Comes last because a bundle or cached address finishes inside this call and already reads
    // failImage_ and autoResize_.
    setRequestUrl(url);
    return true;
}

void SHSpriteWeb::stopListening() {
    if (!listening_) return;
    // The flag is cleared before the manager is called, so a nested call would return at the check
    // above.
    listening_ = false;
    SHSupports::SHDownloadManager::shareManager()->cancelDelegateForURL(this, requestUrl_);
}

void SHSpriteWeb::showFile(const std::string& image) {
    // If the image can't be loaded, the texture already on the sprite stays.
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image)) {
        setTexture(texture);
    }
}

void SHSpriteWeb::setImage(const std::string& url, const std::string& image) {
    const bool newPlaceholder = !image.empty() && image != placeholderImage_;
    if (newPlaceholder) placeholderImage_ = image;
    if (!url.empty()) {
        // Shown right away so a reused sprite does not keep the old picture while the new address
        // loads.
        if (newPlaceholder) showFile(image);
        setRequestUrl(url);
        return;
    }
    // A reused table cell for someone without a picture: only the placeholder, and nothing the
    // previous address was fetching may land here later.
    dropDelivery();
    requestUrl_.clear();
    state_ = Idle;
    showFile(placeholderImage_);
}

void SHSpriteWeb::dropDelivery() {
    stopListening();
    unschedule(&SHSpriteWeb::downloadDidFinishUI);
    unschedule(&SHSpriteWeb::downloadDidFailUI);
}

void SHSpriteWeb::setRequestUrl(const std::string& url) {
    // A repeated address is ignored while loading or once shown, but goes through after a failure
    // or a cancel. A new sprite given an empty address also returns here, idle and with its
    // placeholder.
    if (state_ != Failed && state_ != Cancelled && url == requestUrl_) return;
    if (isBundle(url)) {
        if (url == requestUrl_) return;
        stopListening();
        requestUrl_ = url;
        downloadDidFinishUI(0);
        return;
    }
    if (state_ == Downloading && !requestUrl_.empty()) stopListening();
    requestUrl_ = url;
    if (url.empty()) {
        downloadDidFailUI(0);
        return;
    }
    if (SHSupports::SHCacheManager::shareManager()->texture2DForURL(url)) {
        downloadDidFinishUI(0);
        return;
    }
    // State and flag are set before the request, so a callback made from inside addDownloadURL
    // would not have its changes overwritten.
    state_ = Downloading;
    listening_ = true;
    SHSupports::SHDownloadManager::shareManager()->addDownloadURL(this, url, "", 0);
}

void SHSpriteWeb::downloadDidFinish(const std::string&, const std::string&, int) {
    listening_ = false;
    // The texture work is put off to the scheduler; until it runs, state_ still says Downloading.
    scheduleOnce(&SHSpriteWeb::downloadDidFinishUI, 0);
}

void SHSpriteWeb::downloadDidFail(const std::string&, int) {
    listening_ = false;
    scheduleOnce(&SHSpriteWeb::downloadDidFailUI, 0);
}

void SHSpriteWeb::downloadDidFinishUI(float) {
    state_ = Idle;
    engine::Texture2D* texture = nullptr;
    if (isBundle(requestUrl_)) {
        texture = engine::TextureCache::getInstance()->addImage(requestUrl_.substr(kBundle.size()));
    } else {
        texture = SHSupports::SHCacheManager::shareManager()->texture2DForURL(requestUrl_);
    }
    // A finished download may still give no usable texture; that counts as a failure, so onEnter
    // can ask again.
    if (!texture) {
        downloadDidFailUI(0);
        return;
    }
    if (autoResize_) {
        setTexture(texture);
    } else {
        // Without resizing the sprite keeps the area it had, and so its size on screen.
        setTexture(texture, getTextureRect());
    }
}

void SHSpriteWeb::downloadDidFailUI(float) {
    // With no fail picture the sprite keeps what it shows, but the state still allows a retry.
    state_ = Failed;
    if (!failImage_.empty()) showFile(failImage_);
}

void SHSpriteWeb::onEnter() {
    engine::Sprite::onEnter();
    // A failed or cancelled picture is asked for again; a running download goes on.
    if (state_ != Idle && !requestUrl_.empty()) setRequestUrl(requestUrl_);
}

void SHSpriteWeb::onExit() {
    if (state_ == Downloading) {
        // Cancelled rather than Idle, because onEnter only asks again for a state other than Idle.
        state_ = Cancelled;
        stopListening();
    }
    engine::Sprite::onExit();
}

}  // namespace SHUI
