// A desktop backend installed for one test, with an event trace read back as lines, a private
// temporary folder and a clean director.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/EventTrace.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/runtime/Director.h"
#include "platform/MXBridge.h"
#include "platform/MXFacebook.h"
#include "platform/MXWeixin.h"
#include "platform/desktop/MXDesktopBridge.h"

class DesktopBridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is shared by the whole process, so it is reset here as well as in TearDown,
        // whatever an earlier test left behind.
        engine::Director::getInstance()->reset();
        folder_.emplace("vexmoor-bridge");
        ASSERT_TRUE(folder_->isMade());
        dir_ = folder_->directory();
        trace_ = std::make_unique<engine::EventTrace>(traceText_);
        engine::EventTrace::install(trace_.get());
    }

    void TearDown() override {
        // Uninstalls before it destroys: the bridge and the trace are installed as raw pointers,
        // which would dangle if the objects went first. The folder goes last, after everything
        // that was given its path.
        MXBridge::install(nullptr);
        bridge_.reset();
        MXFacebook::clearDelegate(MXFacebook::registeredDelegate());
        MXWeixin::clearDelegate(MXWeixin::registeredDelegate());
        engine::EventTrace::install(nullptr);
        engine::Director::getInstance()->reset();
        folder_.reset();
    }

    // Installs a backend of this machine, with the profile given as JSON text (empty: none).
    MXDesktopBridge& start(const std::string& profileJson, std::string opener = "") {
        MXDesktopBridge::Settings settings;
        // Fixed machine, user and locale values keep results the same on every computer; only the
        // folder varies.
        settings.device = MXDesktopDevice("machine-1", "desk", "en_US.UTF-8", dir_);
        settings.opener = std::move(opener);
        // Sets a flag where a real program would quit. It captures the fixture, which owns the
        // bridge and outlives it.
        settings.leave = [this] { left_ = true; };
        if (!profileJson.empty()) {
            std::string error;
            // A profile that fails to parse marks the test as failed and prints the parser's
            // message, but the bridge is still started.
            EXPECT_TRUE(MXSocialProfile::parse(profileJson, &settings.profile, &error)) << error;
            settings.hasProfile = true;
        }
        bridge_ = std::make_unique<MXDesktopBridge>(std::move(settings));
        MXBridge::install(bridge_.get());
        return *bridge_;
    }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path) << text;
        return path;
    }

    // The "platform" lines of the trace.
    std::vector<std::string> platformEvents() const {
        std::vector<std::string> lines;
        std::istringstream in(traceText_.str());
        for (std::string line; std::getline(in, line);) {
            // A plain text match, which depends on the trace writing no space after the colon.
            if (line.find("\"type\":\"platform\"") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    // Optional so that the folder is made in SetUp and given up in TearDown, not with the fixture
    // object.
    std::optional<engine::TemporaryFolder> folder_;
    std::string dir_;
    // Declared before trace_, which writes into it, so it is destroyed after it.
    std::ostringstream traceText_;
    std::unique_ptr<engine::EventTrace> trace_;
    std::unique_ptr<MXDesktopBridge> bridge_;
    // The exit confirmation was answered OK.
    bool left_ = false;
};
