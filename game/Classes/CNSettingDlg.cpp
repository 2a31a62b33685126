/*
 * Builds the settings dialog and keeps three on/off switches in step with the user defaults and
 * the audio engine. Each switch is a track in the menu, two captions over it and a knob that
 * slides to cover one of them. init lays out the pictures, then reads the stored flags, places the
 * knobs and applies the volumes. From then on a tap flips the flag, moves the knob and stores the
 * value at once, so there is no separate save step. The contact and close buttons both end by
 * closing the dialog.
 */
#include "CNSettingDlg.h"

#include "CNCommon.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "platform/MXApplication.h"
#include "platform/MXSharers.h"
#include "supports/SHLanguages.h"

namespace {

// How far the knob stands from the track's centre on either side. It is close to the captions'
// offset of 30, so the knob lands on a caption.
constexpr float kKnobShift = 33;
// The music and sound rows sit a little higher and closer than they would alone, to make room for
// the aim guide's row, whose caption stands beside its switch.
const engine::Vec2 kMusicCaption(230, 239);
// The tracks' positions also place their captions and knobs, so moving a track here moves its
// whole switch.
const engine::Vec2 kMusicTrack(230, 213);
const engine::Vec2 kDivider(230, 191);
const engine::Vec2 kSoundCaption(230, 174);
const engine::Vec2 kSoundTrack(230, 149);
const engine::Vec2 kAimGuideCaption(165, 112);
const engine::Vec2 kAimGuideTrack(305, 112);
const engine::Vec2 kVersionLine(230, 84);

// Adds a centred picture, or returns null and adds nothing when the file cannot be loaded, so a
// missing picture leaves a gap and does not fail the dialog.
engine::Sprite* addPicture(engine::Node* parent, const std::string& file, const engine::Vec2& at) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

// Flushes on each change, so a choice is written out even if the app is ended right after the tap.
void storeFlag(const char* key, bool on) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setBoolForKey(key, on);
    defaults->flush();
}

}  // namespace

CNSettingDlg* CNSettingDlg::create() {
    return engine::createAutoreleased<CNSettingDlg>([](CNSettingDlg& d) { return d.init(); });
}

// On moves the knob right, over "OFF", and leaves "ON" to be read; off does the reverse. For the
// music track at x = 230, on puts the knob at 263, over the caption at 260, and off at 197, over
// the one at 200. A missing knob or track is skipped. The track must have its final position
// before this is called.
void CNSettingDlg::placeKnob(engine::Sprite* knob, const engine::MenuItemImage* track, bool on) {
    if (!knob || !track) return;
    const engine::Vec2& t = track->getPosition();
    knob->setPosition(t.x + (on ? kKnobShift : -kKnobShift), t.y);
}

void CNSettingDlg::addSwitchTexts(const engine::Vec2& track) {
    SHLanguages* languages = SHLanguages::curLanguages();
    const char* texts[] = {"ON", "OFF"};
    // Pairs with texts by index: "ON" goes 30 to the left of the track's centre, "OFF" 30 to the
    // right.
    const float dx[] = {-30, 30};
    for (int i = 0; i < 2; ++i) {
        engine::Label* label = engine::Label::create(
            languages->valueForString(texts[i]), "Font_Helvetica_Bold", 16, engine::Size(40, 50),
            engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
        label->setColor(engine::Color3B(40, 70, 7));
        label->setPosition(track.x + dx[i], track.y);
        // The layers matter: tracks are in the menu at 2, captions at 3 and knobs at 4, so a knob
        // hides the caption beneath it.
        addChild(label, 3);
    }
}

bool CNSettingDlg::init() {
    if (!SHUI::SHDialogBase::init()) return false;
    SHLanguages* languages = SHLanguages::curLanguages();

    // Kept because the close button is placed by the background's size; it may be null, which the
    // code for that button handles.
    engine::Sprite* background = addPicture(this, "message/accept.png", engine::Vec2(240, 180));
    addPicture(this, languages->valueForFile("gongyong/music.png"), kMusicCaption);
    addPicture(this, languages->valueForFile("gongyong/xian.png"), kDivider);
    addPicture(this, languages->valueForFile("gongyong/sound.png"), kSoundCaption);
    addPicture(this, languages->valueForFile("gongyong/aimguide.png"), kAimGuideCaption);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2);
    // Normal and pressed pictures are the same, since the moving knob is what shows that a tap was
    // taken.
    musicTrack_ = engine::MenuItemImage::create("gongyong/onoff.png", "gongyong/onoff.png", this,
                                                &CNSettingDlg::ONMusic);
    soundTrack_ = engine::MenuItemImage::create("gongyong/onoff.png", "gongyong/onoff.png", this,
                                                &CNSettingDlg::ONSound);
    aimGuideTrack_ = engine::MenuItemImage::create("gongyong/onoff.png", "gongyong/onoff.png", this,
                                                   &CNSettingDlg::ONAimGuide);
    for (auto [track, at] : {std::pair{musicTrack_, kMusicTrack}, std::pair{soundTrack_, kSoundTrack},
                             std::pair{aimGuideTrack_, kAimGuideTrack}}) {
        // A track that did not load gets no captions, and placeKnob later leaves its knob alone.
        if (!track) continue;
        track->setPosition(at);
        menu->addChild(track);
        addSwitchTexts(at);
    }
    // The knobs are only added here. They get their places at the end of init, once the stored
    // flags are known.
    musicKnob_ = engine::Sprite::create("gongyong/onoff1.png");
    soundKnob_ = engine::Sprite::create("gongyong/onoff1.png");
    aimGuideKnob_ = engine::Sprite::create("gongyong/onoff1.png");
    for (engine::Sprite* knob : {musicKnob_, soundKnob_, aimGuideKnob_}) {
        if (knob) addChild(knob, 4);
    }

    if (auto* contact = engine::MenuItemImage::create("gongyong/contact1.png", "gongyong/contact2.png", this,
                                                      &CNSettingDlg::ONContact)) {
        contact->setPosition(230, 55);
        menu->addChild(contact);
    }
    engine::Label* contactText = engine::Label::create(
        languages->valueForString("Contact us"), "Helvetica-Bold", 15, engine::Size(200, 50),
        engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
    contactText->setColor(engine::Color3B(251, 135, 9));
    contactText->setPosition(230, 55);
    addChild(contactText, 3);

    if (auto* close = engine::MenuItemImage::create("gongyong/anniu6.png", "gongyong/anniu5.png", this,
                                                    &CNSettingDlg::ONclose)) {
        // Puts the button's top right corner just inside the background's. The background is
        // centred at (240, 180), so for a height of 200 its top is at 280 and the button's at 160
        // + 100 + 17 = 277; the right edges differ by 5. Without a background its size is left at
        // the default.
        engine::Size bg = background ? background->getContentSize() : engine::Size();
        close->setAnchorPoint(engine::Vec2(1, 1));
        close->setPosition(240 + bg.width / 2 - 5, 160 + bg.height / 2 + 17);
        menu->addChild(close);
    }

    std::string version = languages->valueForString("Vexmoor") + " " + MXApplication::getAppVersion();
    engine::Label* versionLine = engine::Label::create(version, "Font_Helvetica_Bold", 13);
    versionLine->setColor(engine::Color3B(251, 135, 9));
    versionLine->setPosition(kVersionLine);
    addChild(versionLine, 1);

    // The stored switches are written back, so a fresh store holds both as on.
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Sound and music default to on when nothing is stored. Their volumes are set here as well as
    // on a tap, so opening the dialog brings the audio engine in line with the store.
    soundOn_ = defaults->getBoolForKey(kSoundKey, true);
    placeKnob(soundKnob_, soundTrack_, soundOn_);
    storeFlag(kSoundKey, soundOn_);
    audio->setEffectsVolume(soundOn_ ? 1.0f : 0.0f);
    musicOn_ = defaults->getBoolForKey(kMusicKey, true);
    audio->setBackgroundMusicVolume(musicOn_ ? 1.0f : 0.0f);
    placeKnob(musicKnob_, musicTrack_, musicOn_);
    storeFlag(kMusicKey, musicOn_);
    // Off by default and, unlike the other two, not written back: opening the dialog leaves the
    // store without this key until ONAimGuide runs.
    aimGuideOn_ = defaults->getBoolForKey(kAimGuideKey, false);
    placeKnob(aimGuideKnob_, aimGuideTrack_, aimGuideOn_);
    return true;
}

// Flips, shows, stores and applies, in that order. The field is the source for all three steps, so
// it must change first.
void CNSettingDlg::ONMusic(engine::Ref*) {
    musicOn_ = !musicOn_;
    placeKnob(musicKnob_, musicTrack_, musicOn_);
    storeFlag(kMusicKey, musicOn_);
    // The music keeps playing, silent or not, so it comes back from where it is.
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(musicOn_ ? 1.0f : 0.0f);
    CNPlayButtonSound();
}

void CNSettingDlg::ONSound(engine::Ref*) {
    soundOn_ = !soundOn_;
    placeKnob(soundKnob_, soundTrack_, soundOn_);
    storeFlag(kSoundKey, soundOn_);
    // Applied before the click, so switching off is silent and switching on is heard.
    engine::AudioEngine::getInstance()->setEffectsVolume(soundOn_ ? 1.0f : 0.0f);
    CNPlayButtonSound();
}

// Has nothing to apply at once, so it ends with storing. The key is CNAimGuide's own constant,
// which keeps the writer and the reader of the setting on one name.
void CNSettingDlg::ONAimGuide(engine::Ref*) {
    aimGuideOn_ = !aimGuideOn_;
    placeKnob(aimGuideKnob_, aimGuideTrack_, aimGuideOn_);
    storeFlag(kAimGuideKey, aimGuideOn_);
    CNPlayButtonSound();
}

void CNSettingDlg::ONContact(engine::Ref*) {
    CNPlayButtonSound();
    SHLanguages* languages = SHLanguages::curLanguages();
    std::string subject = languages->valueForString("Vexmoor") + "Android" + MXApplication::getAppVersion() +
                          " " + languages->valueForString("Suggestion");
    MXSharers::shareByEmailWithFile(nullptr, subject, "");
    // Comes last, after the texts are built and the composer is called, as closing may free the
    // dialog.
    close();
}

void CNSettingDlg::ONclose(engine::Ref*) {
    CNPlayButtonSound();
    close();
}
