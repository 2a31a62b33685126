// The settings pop-up: music and sound switches (stored, applied at once), the aim guide switch
// (read by the next level), "Contact us" through the e-mail composer, close, and the title with the
// version.
#pragma once

#include "CNAimGuide.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "ui/SHDialogBase.h"

class CNSettingDlg : public SHUI::SHDialogBase {
public:
    static constexpr const char* kMusicKey = "SANDBOX_SETTING_MUSIC";
    static constexpr const char* kSoundKey = "SANDBOX_SETTING_SOUND";
    static constexpr const char* kAimGuideKey = CNAimGuide::kSettingKey;

    static CNSettingDlg* create();
    bool init() override;

    void ONMusic(engine::Ref* sender);
    void ONSound(engine::Ref* sender);
    void ONAimGuide(engine::Ref* sender);
    void ONContact(engine::Ref* sender);
    void ONclose(engine::Ref* sender);

    bool isMusicOn() const { return musicOn_; }
    bool isSoundOn() const { return soundOn_; }
    bool isAimGuideOn() const { return aimGuideOn_; }
    engine::Sprite* getMusicKnob() const { return musicKnob_; }
    engine::Sprite* getSoundKnob() const { return soundKnob_; }
    engine::MenuItemImage* getMusicTrack() const { return musicTrack_; }
    engine::MenuItemImage* getSoundTrack() const { return soundTrack_; }
    engine::Sprite* getAimGuideKnob() const { return aimGuideKnob_; }
    engine::MenuItemImage* getAimGuideTrack() const { return aimGuideTrack_; }

private:
    // Places the knob over the state that is not current.
    static void placeKnob(engine::Sprite* knob, const engine::MenuItemImage* track, bool on);
    void addSwitchTexts(const engine::Vec2& track);

    bool musicOn_ = true;
    bool soundOn_ = true;
    bool aimGuideOn_ = false;
    engine::MenuItemImage* musicTrack_ = nullptr;
    engine::MenuItemImage* soundTrack_ = nullptr;
    engine::Sprite* musicKnob_ = nullptr;
    engine::Sprite* soundKnob_ = nullptr;
    engine::MenuItemImage* aimGuideTrack_ = nullptr;
    engine::Sprite* aimGuideKnob_ = nullptr;
};
