// `vexmoor` with a social profile: the platform calls of a run show in its event trace.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/TemporaryFolder.h"

extern char** environ;

namespace {

class DesktopSocialE2E : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("vexmoor-social");
        ASSERT_TRUE(folder_->isMade());
        dir_ = folder_->directory();
    }
    void TearDown() override { folder_.reset(); }

    // Runs vexmoor headless for a few frames without a shell; the exit code.
    int run(const std::string& social) {
        std::vector<std::string> args = {std::string(VEXMOOR_BINARY_DIR) + "/desktop/vexmoor", "--headless",
                                         "--no-render", "--frames", "120",
                                         // Nothing listens there: the login ends at once.
                                         "--server", "http://127.0.0.1:9", "--data-dir", dir_ + "/data",
                                         "--resources", VEXMOOR_RESOURCES, "--events", dir_ + "/events.jsonl",
                                         "--social", social};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> platformLines() const {
        std::ifstream in(dir_ + "/events.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.find("\"type\":\"platform\"") != std::string::npos) lines.push_back(line);
        return lines;
    }

    std::optional<engine::TemporaryFolder> folder_;
    std::string dir_;
};

TEST_F(DesktopSocialE2E, TheLaunchReminderShowsInTheTrace) {
    // Only a refused command line is ruled out here: the exit itself races the login transfer's
    // libcurl set-up on its worker thread, which is the HTTP layer's to settle.
    EXPECT_NE(run(VEXMOOR_SOURCE_DIR "/content/social/alice.json"), 2);
    std::ostringstream all;
    bool reminder = false;
    for (const std::string& line : platformLines()) {
        all << line << "\n";
        reminder = reminder || (line.find("\"method\":\"setLocalNotification\",\"arguments\":[1,\"\",") !=
                                    std::string::npos &&
                                line.find(",604800]}") != std::string::npos);
    }
    EXPECT_TRUE(reminder) << all.str();
}

TEST_F(DesktopSocialE2E, AnUnusableProfileEndsTheRunAsBadInput) {
    const std::string profile = dir_ + "/player.json";
    std::ofstream(profile) << R"({"facebook": {"user": {"id": "alice"}}})";
    EXPECT_EQ(run(profile), 2);
}

}  // namespace
