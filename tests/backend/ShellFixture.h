// Shared fixture of the drawing, sound and widget tests: a clean engine, a recording painter
// installed in the Director and a headless driver to advance frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/recording/RecordingRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/MessageBox.h"
#include "engine/scene/Scene.h"

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine's singletons outlive a test, so whatever ran before in this program is wiped
        // before anything is built.
        resetEngine();
        driver_ = std::make_unique<engine::HeadlessDriver>(480, 320);
        engine::Director::getInstance()->setRenderer(&painter_);
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_.get());
        driver_->runFrame();
    }

    void TearDown() override {
        // The fixture's own reference goes first, so it no longer keeps the scene alive while the
        // engine is reset.
        scene_.reset();
        resetEngine();
    }

    static void resetEngine() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        // SetUp() gave the Director the address of painter_, which dies with the fixture; the
        // Director stays, so it must let go of that pointer here.
        director->setRenderer(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::getInstance()->clear();
        engine::FileUtils::getInstance()->reset();
        engine::AudioEngine::getInstance()->reset();
        engine::MessageBox::clear();
        // A fixed seed makes the shared generator start each test from the same point, whatever
        // the order of the tests.
        engine::Random::shared()->setSeed(1);
    }

public:
    // A solid texture of the size (autoreleased).
    static engine::Texture2D* solidTexture(int w, int h, std::uint8_t r = 255, std::uint8_t g = 255,
                                           std::uint8_t b = 255, std::uint8_t a = 255) {
        // Four bytes per pixel, so 2 x 2 takes 16; the cast comes first so that the product is
        // computed as size_t, not int.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
        return engine::Texture2D::createWithPixels(w, h, std::move(px));
    }

protected:
    // Draws one frame and returns what was painted.
    const std::vector<engine::RecordingRenderer::Draw>& drawFrame() {
        // The returned reference leads into painter_, not to a copy: a test comparing two frames
        // should copy the first list before drawing again.
        driver_->runFrame();
        return painter_.draws();
    }

    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::RecordingRenderer painter_;
    engine::RefPtr<engine::Scene> scene_;
};
