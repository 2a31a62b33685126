// Shared fixture of the online tests: a clean engine driven frame by frame, a private data
// folder (user defaults, protected store, cache), a device that answers like a phone, a fresh
// player who never logged in, and the stand-in game server as the base URL.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "BKDataChartboost.h"
#include "EngineState.h"
#include "BKDataGame.h"
#include "BKDataShare.h"
#include "BKLocalNotification.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "game/online/GameServerFixture.h"
#include "net/BKNetWrapper.h"
#include "platform/MXBridge.h"
#include "supports/SHCacheManager.h"
#include "supports/SHHttpRequest.h"
#include "supports/SHUserDefault.h"

class PhoneBridge : public MXBridge {
public:
    std::string getAppVersion() override { return "1.0 beta"; }
    std::string getDeviceID() override { return deviceID; }
    std::string getDeviceName() override { return "Ann's phone"; }
    std::string getDeviceMac() override { return mac; }
    std::string getLanguageCode() override { return "en"; }
    std::string getCountryCode() override { return "GB"; }

    std::string deviceID = "dev-1";
    std::string mac = "AA:BB";
};

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        driver = std::make_unique<engine::HeadlessDriver>();
        folder.emplace("vexmoor-online");
        ASSERT_TRUE(folder->isMade());
        dir = folder->path();
        engine::FileUtils::getInstance()->setWritablePath(dir);
        engine::UserDefault::getInstance()->resetForTests();
        SHSupports::SHUserDefault::purgeSharedUserDefault();
        SHSupports::SHCacheManager::shareManager()->setCachePath(dir);
        MXBridge::install(&bridge);
        *BKDataGame::shareGame() = BKDataGame();
        *BKDataChartboost::shareChartboost() = BKDataChartboost();
        BKLocalNotification::clear();
        share()->resetOnlineForTests();
        share()->setIsPlayingGame(false);
        ASSERT_TRUE(BKNetWrapper::setBaseURL(server->baseURL()));
    }

    void TearDown() override {
        share()->resetOnlineForTests();
        // Workers end by themselves; none may outlive the test's objects.
        pumpUntil([] { return SHSupports::SHHttpRequest::activeWorkerCount() == 0; });
        driver->runFrame();
        resetEngine();
        MXBridge::install(nullptr);
        SHSupports::SHUserDefault::purgeSharedUserDefault();
        folder.reset();
    }

    static void resetEngine() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance()->clear();
        engine::UserDefault::getInstance()->resetForTests();
        engine::Clock::useSystem();
    }

    static BKDataShare* share() { return BKDataShare::shareData(); }

    // Runs frames until the condition holds; false after ten seconds. Answers come from real
    // worker threads, so the loop yields between frames.
    bool pumpUntil(const std::function<bool()>& done) {
        return EngineState::pumpUntil(*driver, done, std::numeric_limits<int>::max());
    }

    // Waits for a condition of another thread without running any frame.
    static bool waitWithoutFrames(const std::function<bool()>& done) {
        return EngineState::waitWithoutFrames(done);
    }

    // Lets every transfer in flight end and its answer be delivered.
    void settle() {
        pumpUntil([] { return SHSupports::SHHttpRequest::activeWorkerCount() == 0; });
        driver->runFrames(3);
    }

    // A real login against the stand-in server: the player then has uid 7 and session "s+1/x".
    void logIn() {
        share()->login();
        ASSERT_TRUE(pumpUntil([] { return !share()->getIsLoggingIn(); }));
        ASSERT_EQ(share()->getLoginResult().status, 1u);
    }

    // The common part of a body for the logged-in player.
    static std::string common() {
        return "lang=en&devicetype=2&userid=7&sessionid=s%2B1%2Fx&version=1.0%20beta";
    }

    std::unique_ptr<GameServerFixture> server = std::make_unique<GameServerFixture>();
    PhoneBridge bridge;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::optional<engine::TemporaryFolder> folder;
    std::string dir;
};
