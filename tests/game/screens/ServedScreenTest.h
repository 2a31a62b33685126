// A screen test whose server requests reach the stand-in game server on a loopback port.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "BuildSettings.h"
#include "ScreenTest.h"
#include "game/online/GameServerFixture.h"
#include "net/BKNetWrapper.h"

class ServedScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        server_ = std::make_unique<GameServerFixture>();
        BKNetWrapper::setBaseURL(server_->baseURL());
    }
    void TearDown() override {
        ScreenTest::TearDown();
        BKNetWrapper::setBaseURL(VEXMOOR_SERVER_URL);
        server_.reset();
    }
    // Runs frames until `done` holds; the answers come over a socket, so give up only after ten
    // seconds of real time.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver_->runFrame();
            std::this_thread::yield();
        }
        return true;
    }

    std::unique_ptr<GameServerFixture> server_;
};
