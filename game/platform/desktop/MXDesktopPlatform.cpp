/*
 * Owns the one desktop backend of the process and connects it to the game. install() prepares the
 * settings, removes any earlier backend, then registers the new one and the notification
 * forwarder. uninstall() undoes this in reverse, so the bridge is unregistered before it is
 * destroyed.
 */
#include "platform/desktop/MXDesktopPlatform.h"

#include <memory>

#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "platform/MXBridge.h"
#include "platform/MXLocalNotificationForwarder.h"
#include "platform/desktop/MXDesktopBridge.h"

namespace {
std::unique_ptr<MXDesktopBridge>& current() {
    static std::unique_ptr<MXDesktopBridge> bridge;
    return bridge;
}
}  // namespace

bool MXDesktopPlatform::install(const Options& options, std::string* error) {
    MXDesktopBridge::Settings settings;
    if (!options.socialFile.empty()) {
        // Loaded before anything is replaced, so a bad profile leaves an earlier backend running.
        if (!MXSocialProfile::load(options.socialFile, &settings.profile, error)) return false;
        settings.hasProfile = true;
    }
    const std::string dataDir =
        options.dataDir.empty() ? engine::FileUtils::getInstance()->getWritablePath() : options.dataDir;
    settings.device = MXDesktopDevice::fromMachine(dataDir);
    // A headless run has no desktop to show a browser or a mail composer on.
    if (options.headless) settings.opener.clear();
    settings.leave = options.leave;

    uninstall();
    current() = std::make_unique<MXDesktopBridge>(std::move(settings));
    MXBridge::install(current().get());
    MXLocalNotificationForwarder::install();
    // Push items arrive once the game runs (its observers exist from the launch on).
    MXDesktopBridge* bridge = current().get();
    // The task may run after the backend is gone. The captured pointer is therefore compared with
    // the installed one before it is used.
    engine::Director::getInstance()->runOnMainThread([bridge] {
        if (installed() == bridge) bridge->deliverPushFromProfile();
    });
    return true;
}

void MXDesktopPlatform::uninstall() {
    // Lets install() call this even when nothing is installed.
    if (!current()) return;
    MXLocalNotificationForwarder::uninstall();
    MXBridge::install(nullptr);
    current().reset();
}

MXDesktopBridge* MXDesktopPlatform::installed() {
    return current().get();
}
