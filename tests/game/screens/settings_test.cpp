// The settings dialog: stored switches, volumes, the silent click and the contact action.
#include <gtest/gtest.h>

#include "CNSettingDlg.h"
#include "ScreenTest.h"
#include "platform/MXBridge.h"
#include "platform/desktop/MXDesktopBridge.h"
#include "supports/SHLanguages.h"

namespace {

// Exercises the settings dialog by calling its handlers directly and reading back its switches,
// the stored keys, the audio volumes and the knob positions. The fixture installs EmailBridge as
// the platform for each test, so the contact action ends in two lists instead of a mail program. A
// restart is imitated by UserDefault::resetForTests(), and a dialog created after it can only show
// what was stored.
class EmailBridge : public MXBridge {
public:
    void shareByEmailWithFile(const std::string* file, const std::string& subject) override {
        emails.push_back(file ? *file : "<none>");
        subjects.push_back(subject);
    }
    // A fixed version, which turns up again in the subject that the contact test expects.
    std::string getAppVersion() override { return "2.1"; }
    // The two lists grow together: entries with the same index belong to one call.
    std::vector<std::string> emails;
    std::vector<std::string> subjects;
};

class SettingsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MXBridge::install(&bridge_);
    }
    // Takes the bridge out before the fixture is destroyed, because install() was given a pointer
    // to its member.
    void TearDown() override {
        MXBridge::install(nullptr);
        ScreenTest::TearDown();
    }
    EmailBridge bridge_;
};

TEST_F(SettingsTest, AFreshStoreShowsBothOnAndWritesThem) {
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isMusicOn());
    EXPECT_TRUE(dialog->isSoundOn());
    engine::UserDefault::getInstance()->resetForTests();
    EXPECT_TRUE(engine::UserDefault::getInstance()->hasKey(CNSettingDlg::kMusicKey));
    // The fallback is false, so true can only come from a value the dialog wrote.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(CNSettingDlg::kSoundKey, false));
}

TEST_F(SettingsTest, MusicOffKeepsItPlayingSilentlyAndSurvivesARestart) {
    // Started before the dialog is opened, so there is music to fall silent.
    audio()->playBackgroundMusic("bg_home.mp3");
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    dialog->ONMusic(nullptr);
    EXPECT_FALSE(dialog->isMusicOn());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0);
    // Music is switched off through the volume alone. Stopping the track instead would leave
    // nothing to hear when the volume goes back to 1 below.
    EXPECT_TRUE(silent()->isMusicPlaying());
    engine::UserDefault::getInstance()->resetForTests();
    engine::RefPtr<CNSettingDlg> again = CNSettingDlg::create();
    EXPECT_FALSE(again->isMusicOn());
    again->ONMusic(nullptr);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1);
}

TEST_F(SettingsTest, SwitchingTheSoundOffSilencesItsOwnClick) {
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    // Drops what was recorded so far, so calls[0] is the first thing ONSound does.
    silent()->clear();
    dialog->ONSound(nullptr);
    const auto& calls = silent()->calls();
    // An assertion, because the lines below index the first two calls.
    ASSERT_GE(calls.size(), 2u);
    // The order matters: the volume has to be 0 before the click is played, or the player would
    // hear it.
    EXPECT_EQ(calls[0].op, "setEffectsVolume");
    EXPECT_FLOAT_EQ(calls[0].value, 0);
    EXPECT_EQ(calls[1].op, "playEffect");
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0);
}

TEST_F(SettingsTest, KnobsCoverTheStateThatIsNotCurrent) {
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    if (!dialog->getMusicKnob() || !dialog->getMusicTrack()) GTEST_SKIP() << "generated pictures missing";
    float trackX = dialog->getMusicTrack()->getPositionX();
    // When music is on, the knob lies 33 to the right of the track's centre, and 33 to the left
    // when it is off. With a track at 100 that gives 133 and then 67.
    EXPECT_FLOAT_EQ(dialog->getMusicKnob()->getPositionX(), trackX + 33);
    dialog->ONMusic(nullptr);
    EXPECT_FLOAT_EQ(dialog->getMusicKnob()->getPositionX(), trackX - 33);
}

TEST_F(SettingsTest, TheAimGuideIsOffUntilSwitchedOnAndStaysAsSwitched) {
    engine::RefPtr<CNSettingDlg> dialog = CNSettingDlg::create();
    EXPECT_FALSE(dialog->isAimGuideOn());
    // Without the pictures only this position check is left out; the stored switch is still
    // tested.
    if (dialog->getAimGuideKnob() && dialog->getAimGuideTrack()) {
        EXPECT_FLOAT_EQ(dialog->getAimGuideKnob()->getPositionX(),
                        dialog->getAimGuideTrack()->getPositionX() - 33);
    }
    dialog->ONAimGuide(nullptr);
    EXPECT_TRUE(dialog->isAimGuideOn());
    engine::UserDefault::getInstance()->resetForTests();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("SANDBOX_SETTING_AIMGUIDE", false));
    engine::RefPtr<CNSettingDlg> again = CNSettingDlg::create();
    EXPECT_TRUE(again->isAimGuideOn());
    again->ONAimGuide(nullptr);
    // The fallback is true here, the opposite of what is expected, so a missing key would fail the
    // test.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("SANDBOX_SETTING_AIMGUIDE", true));
}

TEST_F(SettingsTest, ContactOpensTheComposerWithoutAFileAndCloses) {
    CNSettingDlg* dialog = CNSettingDlg::create();
    // The dialog needs a parent, since losing it is how the test sees that it closed.
    engine::Director::getInstance()->getRunningScene()->addChild(dialog);
    dialog->ONContact(nullptr);
    EXPECT_EQ(bridge_.emails, std::vector<std::string>{"<none>"});
    SHLanguages* texts = SHLanguages::curLanguages();
    // The version follows "Android" without a space. If both texts translate to themselves, the
    // subject is "VexmoorAndroid2.1 Suggestion".
    EXPECT_EQ(bridge_.subjects, std::vector<std::string>{texts->valueForString("Vexmoor") + "Android2.1 " +
                                                         texts->valueForString("Suggestion")});
    EXPECT_FALSE(dialog->getParent());
}

TEST_F(SettingsTest, ContactOnTheDesktopWritesToTheContactAddressAndAHeadlessRunOnlyRecords) {
    MXDesktopBridge::Settings settings;
    settings.opener.clear();  // headless
    settings.contactMail = "help@vexmoor.example";
    MXDesktopBridge desktop(std::move(settings));
    // Takes the place of the recording bridge from SetUp for this one action.
    MXBridge::install(&desktop);
    CNSettingDlg* dialog = CNSettingDlg::create();
    engine::Director::getInstance()->getRunningScene()->addChild(dialog);
    dialog->ONContact(nullptr);
    // The desktop bridge is local to this test, so the fixture's own is put back before it goes
    // out of scope.
    MXBridge::install(&bridge_);
    SHLanguages* texts = SHLanguages::curLanguages();
    std::string subject;
    // Builds the expected subject with spaces as %20 and other characters as they are, so the
    // comparison relies on texts in which only spaces need escaping.
    for (char c : texts->valueForString("Vexmoor") + "Android" + VEXMOOR_VERSION + " " +
                      texts->valueForString("Suggestion"))
        subject += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_EQ(desktop.openedAddresses(),
              std::vector<std::string>{"mailto:help@vexmoor.example?subject=" + subject});
}

}  // namespace
