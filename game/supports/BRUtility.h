// Game-level shortcuts: the resource directory, the sound switches, the number fonts from their
// sprite sheets, the message-dialog alert and the busy indicator.
#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "ui/ZRImageLabelSpriteFormated.h"

class CNDlgDelegate;

class BRUtility {
public:
    static constexpr int ACTIVITY_TAG = 216;

    // Always "iphone", whatever the flag.
    static void setResourceDirectory(bool flag);
    // Music and effect volumes from "SANDBOX_SETTING_MUSIC" / "SANDBOX_SETTING_SOUND" (default on).
    static void initMusicAndSound();
    // Number labels over "font/shuzi.plist" (ranks) and "font/lv.plist" (level numbers).
    static ZRImageLabelSpriteFormated* font_rank_number(int fileType, int alignment, unsigned maxLength,
                                                        unsigned remainder);
    static ZRImageLabelSpriteFormated* font_lv_number(int fileType, int alignment, unsigned maxLength,
                                                      unsigned remainder);
    // Opens the game's message dialog at the front of the dialog queue.
    static void alert(const std::string& title, const std::string& message, int buttons,
                      CNDlgDelegate* delegate, int tag, bool flag);
    static void showActivity(bool modal, const std::string& text, bool visible);
    static void hideActivity();
    // A busy view is shown over the running scene (the back key is then its own).
    static bool isActivityShown();
    // Twelve spinner frames, 12 down to 1, 0.08 s each, forever.
    static engine::Action* activityAction();
};
