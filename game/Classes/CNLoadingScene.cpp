#include "CNLoadingScene.h"

#include "BKDataRcvLogin.h"
#include "BKDataShare.h"
#include "CNLobbyScene.h"
#include "dialogs/CNDlgLayer.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "platform/MXApplication.h"
#include "platform/MXSharers.h"
#include "supports/BRUtility.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtility.h"
#include "ui/SHDialogQueue.h"

const char* const CNLoadingScene::kEffects[28] = {
    "rolling.mp3",         "anniujihuo2.wav",     "baohuzhaoposui.wav", "direncanjiao1.mp3",
    "direncanjiao2.mp3",   "direncanjiao3.mp3",   "feibiaofantan1.wav", "feibiaofantan2.wav",
    "feibiaofantan3.wav",  "zhadanfantan1.mp3",   "muxiangposui.wav",   "shouleibaozha.wav",
    "tielongjisui.wav",    "jizhongtiexiang.wav", "xingjitishi.wav",    "level_start.mp3",
    "zhayaotongbaozha.mp3", "jisuiboli.mp3",      "bg_lose.mp3",        "bg_win1.mp3",
    "bg_win2.mp3",         "yanwudanbaozha2.wav", "dapaofashe.mp3",     "woman_cry1.mp3",
    "woman_cry2.mp3",      "gun_fire1.mp3",       "gun_fire2.mp3",      "gun_fire3.mp3",
};

engine::Scene* CNLoadingScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("CNLoadingScene");
    engine::Size window = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("gongyong/loadingbg.png")) {
        const engine::Size& b = background->getContentSize();
        background->setScale(window.height / b.height);
        background->setScaleX(window.width / b.width);
        background->setPosition(window.width / 2, window.height / 2);
        scene->addChild(background);
    }
    if (CNLoadingScene* layer = create()) scene->addChild(layer, 1);
    return scene;
}

CNLoadingScene* CNLoadingScene::create() {
    return engine::createAutoreleased<CNLoadingScene>([](CNLoadingScene& l) { return l.init(); });
}

CNLoadingScene::~CNLoadingScene() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool CNLoadingScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    SHSupports::SHUtility::scaleLayerToCenter(this, SHPlatform::sharedPlatform()->getDeviceSize());
    loading_ = engine::Sprite::create(SHLanguages::curLanguages()->valueForFile("gongyong/LOADING_new.png"));
    if (loading_) {
        loading_->setAnchorPoint(engine::Vec2(0, 1));
        loading_->setPosition(0, 320);
        addChild(loading_);
    }
    return true;
}

void CNLoadingScene::onEnter() {
    engine::Layer::onEnter();
    if (loading_) {
        loading_->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(1.2f), engine::FadeIn::create(1.2f), nullptr)));
    }
    engine::NotificationCenter::getInstance()->addObserver(this, &CNLoadingScene::didReceiveLoggedInNotification,
                                                           kLoggedIn);
    BKDataShare::shareData()->login();
}

void CNLoadingScene::didReceiveLoggedInNotification(engine::Ref* object) {
    engine::NotificationCenter::getInstance()->removeObserver(this, kLoggedIn);
    auto* login = dynamic_cast<BKDataRcvLogin*>(object);
    if (login) version_ = login->version;
    if (login && login->status == 1 && version_.needUp) {
        if (version_.forceUp) {
            showForcedUpdate();
        } else {
            showOptionalUpdate();
        }
        return;
    }
    enterLobby();
}

void CNLoadingScene::showForcedUpdate() {
    SHLanguages* languages = SHLanguages::curLanguages();
    CNDlgLayer* dialog = CNDlgLayer::create(languages->valueForString("Update"),
                                            languages->valueForString("The new version is released, please update!"),
                                            CNDlgButtonOK, this, true);
    forcedDialog_ = dialog;
    SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
}

void CNLoadingScene::showOptionalUpdate() {
    SHLanguages* languages = SHLanguages::curLanguages();
    BRUtility::alert(languages->valueForString("Update"),
                     languages->valueForString("The new version is released, please update!"), CNDlgButtonOKCancel,
                     this, 0, true);
}

void CNLoadingScene::dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
    bool forced = dialog != nullptr && dialog == forcedDialog_;
    if (button == CNDlgButtonOK) {
        MXApplication::openURL(version_.downloadUrl, false);
        if (version_.forceUp) {
            showForcedUpdate();
            return;
        }
    } else if (forced) {
        MXApplication::openURL(version_.downloadUrl, false);
        showForcedUpdate();
        return;
    }
    enterLobby();
}

void CNLoadingScene::preloadEffects() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const char* effect : kEffects) audio->preloadEffect(effect);
}

void CNLoadingScene::enterLobby() {
    if (leaving_) return;
    leaving_ = true;
    preloadEffects();
    engine::Director::getInstance()->replaceScene(CNLobbyScene::scene(0));
}

void CNLoadingScene::keyBackClicked() { MXSharers::showExitConfirmDlg(); }
