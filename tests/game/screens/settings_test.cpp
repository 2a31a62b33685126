// The settings dialog: stored switches, volumes, the silent click and the contact action.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CNSettingDlg.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "platform/MXBridge.h"

namespace {

class EmailBridge : public MXBridge {
public:
    void shareByEmailWithFile(const std::string* file) override { emails.push_back(file ? *file : "<none>"); }
    std::vector<std::string> emails;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vexmoor-settings-XXXXXX";
        dir_ = mkdtemp(pattern);
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(VEXMOOR_RESOURCES);
        engine::FileUtils::getInstance()->setResourceDirectory("iphone");
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        engine::UserDefault::getInstance()->resetForTests();
        audio()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        MXBridge::install(&bridge_);
        driver_ = std::make_unique<engine::HeadlessDriver>();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        driver_->runFrame();
    }
    void TearDown() override {
        MXBridge::install(nullptr);
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->resetForTests();
        engine::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(dir_);
    }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static engine::SilentAudioBackend* silent() {
        return static_cast<engine::SilentAudioBackend*>(audio()->getBackend());
    }

    std::string dir_;
    EmailBridge bridge_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

TEST_F(SettingsTest, AFreshStoreShowsBothOnAndWritesThem) {
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isMusicOn());
    EXPECT_TRUE(dialog->isSoundOn());
    engine::UserDefault::getInstance()->resetForTests();
    EXPECT_TRUE(engine::UserDefault::getInstance()->hasKey(CNSettingDlg::kMusicKey));
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(CNSettingDlg::kSoundKey, false));
}

TEST_F(SettingsTest, MusicOffKeepsItPlayingSilentlyAndSurvivesARestart) {
    audio()->playBackgroundMusic("bg_home.mp3");
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    dialog->ONMusic(nullptr);
    EXPECT_FALSE(dialog->isMusicOn());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0);
    EXPECT_TRUE(silent()->isMusicPlaying());
    engine::UserDefault::getInstance()->resetForTests();
    engine::RefPtr<CNSettingDlg> again = CNSettingDlg::create();
    EXPECT_FALSE(again->isMusicOn());
    again->ONMusic(nullptr);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1);
}

TEST_F(SettingsTest, SwitchingTheSoundOffSilencesItsOwnClick) {
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    silent()->clear();
    dialog->ONSound(nullptr);
    const auto& calls = silent()->calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "setEffectsVolume");
    EXPECT_FLOAT_EQ(calls[0].value, 0);
    EXPECT_EQ(calls[1].op, "playEffect");
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0);
}

TEST_F(SettingsTest, KnobsCoverTheStateThatIsNotCurrent) {
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    if (!dialog->getMusicKnob() || !dialog->getMusicTrack()) GTEST_SKIP() << "generated pictures missing";
    float trackX = dialog->getMusicTrack()->getPositionX();
    EXPECT_FLOAT_EQ(dialog->getMusicKnob()->getPositionX(), trackX + 33);
    dialog->ONMusic(nullptr);
    EXPECT_FLOAT_EQ(dialog->getMusicKnob()->getPositionX(), trackX - 33);
}

TEST_F(SettingsTest, ContactOpensTheComposerWithoutAFileAndCloses) {
    CNSettingDlg* dialog = CNSettingDlg::create();
    engine::Director::getInstance()->getRunningScene()->addChild(dialog);
    dialog->ONContact(nullptr);
    EXPECT_EQ(bridge_.emails, std::vector<std::string>{"<none>"});
    EXPECT_FALSE(dialog->getParent());
}

}  // namespace
