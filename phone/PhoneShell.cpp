#include "phone/PhoneShell.h"

#include <algorithm>
#include <cstdio>

#include "GameApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/gles/GlesRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/InputDelivery.h"

namespace phone {

namespace {

void report(const std::string& line) {
    // Standard error: a phone shell hands it on to the phone's log.
    std::fprintf(stderr, "vexmoor: %s\n", line.c_str());
}

}  // namespace

PhoneShell& PhoneShell::shared() {
    static PhoneShell* shell = new PhoneShell();  // lives as long as the process, as the game does
    return *shell;
}

PhoneShell::PhoneShell() = default;
PhoneShell::~PhoneShell() = default;

void PhoneShell::create(const std::string& resources, const std::string& data, const std::string& language) {
    if (!language.empty()) engine::Device::setCurrentLanguage(language);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!resources.empty()) files->setResourceRoot(resources);
    if (!data.empty()) {
        files->createDirectory(data);
        files->setWritablePath(data);
    }
    files->setResourceDirectory("iphone");
    // Sounds are played by their full paths, as a phone audio backend opens files.
    engine::AudioEngine::getInstance()->setPathResolver([files](const std::string& name) {
        std::string full = files->fullPathForFilename(name);
        return full.empty() ? name : full;
    });
}

void PhoneShell::setFirstLevel(int stage, int level) {
    GameApp::setFirstLevel(stage, level);
}

bool PhoneShell::makeRenderer() {
    std::string error;
    renderer_ = engine::GlesRenderer::create(&error);
    if (!renderer_) {
        report("cannot draw: " + error);
        return false;
    }
    renderer_->setSurfaceSize(width_, height_);
    engine::Director::getInstance()->setRenderer(renderer_.get());
    return true;
}

void PhoneShell::init(int width, int height) {
    width_ = width;
    height_ = height;
    engine::Director* director = engine::Director::getInstance();
    if (!launched_) {
        // The first surface of the process: the painter, then the game's launch.
        makeRenderer();
        director->setAnimationInterval(1.0 / 60);
        GameApp::nativeInit(width, height);
        launched_ = GameApp::sharedApp() != nullptr;
        return;
    }
    // A new context: the painter rebuilds its objects on the game's foreground notification
    // (a painter that could not be made before gets another chance here).
    if (renderer_) renderer_->setSurfaceSize(width, height);
    GameApp::nativeInit(width, height);
    if (!renderer_) makeRenderer();
}

void PhoneShell::render() {
    engine::Director::getInstance()->mainLoop();
}

void PhoneShell::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    if (renderer_) renderer_->setSurfaceSize(width, height);
    engine::InputDelivery::deliver(engine::InputEvent::resized(width, height));
}

void PhoneShell::touch(engine::InputEvent::Kind kind, const std::vector<int>& ids,
                       const std::vector<float>& xs, const std::vector<float>& ys) {
    const std::size_t count = std::min(ids.size(), std::min(xs.size(), ys.size()));
    for (std::size_t i = 0; i < count; ++i)
        engine::InputDelivery::deliver(engine::InputEvent::touch(kind, ids[i], xs[i], ys[i]));
}

void PhoneShell::backKey() {
    engine::InputDelivery::deliver(engine::InputEvent::of(engine::InputEvent::Kind::BACK_KEY));
}

void PhoneShell::menuKey() {
    engine::InputDelivery::deliver(engine::InputEvent::of(engine::InputEvent::Kind::MENU_KEY));
}

void PhoneShell::pause() {
    if (GameApp* app = GameApp::sharedApp()) app->applicationDidEnterBackground();
}

void PhoneShell::resume() {
    if (GameApp* app = GameApp::sharedApp()) app->applicationWillEnterForeground();
}

}  // namespace phone
