/*
 * Works on the engine's shared singletons and keeps no state of its own. The two number fonts
 * differ only in the sheet and frame names they give to a common builder. The busy view is not
 * held in a variable: it is found again by its tag among the children of the running scene, so
 * showing, asking and hiding must happen while the same scene runs.
 */
#include "supports/BRUtility.h"

#include <cstdio>

#include "dialogs/CNDlgLayer.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "ui/SHActivityView.h"
#include "ui/SHDialogQueue.h"

namespace {

// Puts the sheet into the frame cache before any name is mapped, then maps "0" to "9", "s" and "-"
// to their frames. The result is null when the label cannot be made, so callers must check it.
ZRImageLabelSpriteFormated* numberFont(const char* plist, const char* png, const char* digitFormat,
                                       const char* sFrame, const char* minusFrame, int fileType,
                                       int alignment, unsigned maxLength, unsigned remainder) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, png);
    ZRImageLabelSpriteFormated* label =
        ZRImageLabelSpriteFormated::create(fileType, alignment, maxLength, remainder);
    if (!label) return nullptr;
    char name[32];
    // Unsigned to match the %u that digitFormat must contain exactly once; "shuzi%u.png" gives
    // "shuzi0.png" to "shuzi9.png". A name longer than 31 characters would be cut by the buffer.
    for (unsigned d = 0; d <= 9; ++d) {
        std::snprintf(name, sizeof name, digitFormat, d);
        label->mapTextWithImageName(std::to_string(d), name);
    }
    label->mapTextWithImageName("s", sFrame);
    label->mapTextWithImageName("-", minusFrame);
    return label;
}

}  // namespace

void BRUtility::setResourceDirectory(bool) {
    engine::FileUtils::getInstance()->setResourceDirectory("iphone");
}

void BRUtility::initMusicAndSound() {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // A switch that is off sets the volume to zero and does not stop playback. The settings are
    // read only here, so a later change needs another call to take effect.
    audio->setBackgroundMusicVolume(defaults->getBoolForKey("SANDBOX_SETTING_MUSIC", true) ? 1.0f : 0.0f);
    audio->setEffectsVolume(defaults->getBoolForKey("SANDBOX_SETTING_SOUND", true) ? 1.0f : 0.0f);
}

ZRImageLabelSpriteFormated* BRUtility::font_rank_number(int fileType, int alignment, unsigned maxLength,
                                                        unsigned remainder) {
    // In this sheet the minus sign is the frame "_.png", and the digits are "0.png" to "9.png".
    return numberFont("font/shuzi.plist", "font/shuzi.png", "%u.png", "s.png", "_.png", fileType, alignment,
                      maxLength, remainder);
}

ZRImageLabelSpriteFormated* BRUtility::font_lv_number(int fileType, int alignment, unsigned maxLength,
                                                      unsigned remainder) {
    return numberFont("font/lv.plist", "font/lv.png", "shuzi%u.png", "shuzis.png", "shuzi-.png", fileType,
                      alignment, maxLength, remainder);
}

void BRUtility::alert(const std::string& title, const std::string& message, int buttons,
                      CNDlgDelegate* delegate, int tag, bool flag) {
    CNDlgLayer* dialog = CNDlgLayer::create(title, message, buttons, delegate, flag);
    // Nothing is queued when the dialog cannot be made, and the caller is not told.
    if (!dialog) return;
    dialog->setTag(tag);
    SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
}

void BRUtility::showActivity(bool modal, const std::string& text, bool visible) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    SHActivityView* view = SHActivityView::create(modal, text);
    if (!view) return;
    // Invisible means fully transparent, not absent: the view is still added under the tag and
    // still has to be removed by hideActivity.
    if (!visible) view->setOpacity(0);
    scene->addChild(view, 1001, ACTIVITY_TAG);
}

void BRUtility::hideActivity() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (engine::Node* view = scene->getChildByTag(ACTIVITY_TAG)) view->removeFromParentAndCleanup(true);
}

bool BRUtility::isActivityShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no scene or no such child the result is null, and a node of another type under this tag
    // does not count as a busy view.
    auto* view = scene ? dynamic_cast<SHActivityView*>(scene->getChildByTag(ACTIVITY_TAG)) : nullptr;
    return view && view->isShown();
}

engine::Action* BRUtility::activityAction() {
    engine::Animation* animation = engine::Animation::create();
    char name[32];
    // The frames are added in descending order, so the cycle begins with "gt_zr12.png"; at 0.08 s
    // each, one round takes 0.96 s.
    for (int i = 12; i >= 1; --i) {
        std::snprintf(name, sizeof name, "gt_zr%d.png", i);
        animation->addSpriteFrameWithFileName(name);
    }
    animation->setDelayPerUnit(0.08f);
    return engine::RepeatForever::create(engine::Animate::create(animation));
}
