/*
 * Shows the blinking picture, starts the login and hands over to the lobby by whichever way comes
 * first. The login's answer, the update offer's callback and the wait timer all end in enterLobby,
 * where leaving_ lets just the first of them replace the scene. When the timer wins, the update
 * offer moves to the lobby, with its callback into this scene cut.
 */
#include "CNLoadingScene.h"

#include "BKDataShare.h"
#include "CNLobbyScene.h"
#include "CNNotificationNames.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "platform/MXSharers.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtility.h"

const char* const CNLoadingScene::kEffects[28] = {
    "rolling.mp3",          "anniujihuo2.wav",     "baohuzhaoposui.wav", "direncanjiao1.mp3",
    "direncanjiao2.mp3",    "direncanjiao3.mp3",   "feibiaofantan1.wav", "feibiaofantan2.wav",
    "feibiaofantan3.wav",   "zhadanfantan1.mp3",   "muxiangposui.wav",   "shouleibaozha.wav",
    "tielongjisui.wav",     "jizhongtiexiang.wav", "xingjitishi.wav",    "level_start.mp3",
    "zhayaotongbaozha.mp3", "jisuiboli.mp3",       "bg_lose.mp3",        "bg_win1.mp3",
    "bg_win2.mp3",          "yanwudanbaozha2.wav", "dapaofashe.mp3",     "woman_cry1.mp3",
    "woman_cry2.mp3",       "gun_fire1.mp3",       "gun_fire2.mp3",      "gun_fire3.mp3",
};

engine::Scene* CNLoadingScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("CNLoadingScene");
    engine::Size window = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("gongyong/loadingbg.png")) {
        const engine::Size& b = background->getContentSize();
        // setScale sets both axes and setScaleX then overrides the horizontal one, so the order
        // matters. The picture is stretched to fill the window exactly, without keeping its
        // proportions.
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

CNLoadingScene::~CNLoadingScene() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // The offer may outlive the scene (the lobby keeps it); it must not call back into it.
    if (offer_) offer_->setLetIn(nullptr);
}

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
        // One blink takes 2.4 seconds, 1.2 out and 1.2 back in, and repeats until the sprite goes.
        loading_->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(1.2f), engine::FadeIn::create(1.2f), nullptr)));
    }
    // The offer, the observer and the timer are all in place before login() is called, so an
    // answer that arrives during that call is not missed.
    offer_ = CNUpdateOffer::create([this] { enterLobby(); });
    engine::NotificationCenter::getInstance()->addObserver(
        this, &CNLoadingScene::didReceiveLoggedInNotification, CNNotificationNames::LOGGED_IN);
    scheduleOnce(&CNLoadingScene::stopWaiting, kLoginWait);
    BKDataShare::shareData()->login();
}

void CNLoadingScene::didReceiveLoggedInNotification(engine::Ref* object) {
    // Only the first answer counts, and cancelling the timer keeps stopWaiting from running while
    // an update dialog is open. If offer() returns false the lobby comes at once; otherwise it
    // waits for the callback given to the offer in onEnter.
    engine::NotificationCenter::getInstance()->removeObserver(this, CNNotificationNames::LOGGED_IN);
    unschedule(&CNLoadingScene::stopWaiting);
    if (!offer_ || !offer_->offer(object)) enterLobby();
}

void CNLoadingScene::stopWaiting(float dt) {
    (void)dt;
    engine::NotificationCenter::getInstance()->removeObserver(this, CNNotificationNames::LOGGED_IN);
    // Null means the scene was already being left, and then the offer is not touched.
    engine::Scene* lobbyScene = enterLobby();
    if (!lobbyScene || !offer_) return;
    // The player is in already; the answer, when it comes, only offers the update.
    offer_->setLetIn(nullptr);
    offer_->watchLogin();
    // CNLobbyScene::scene returns a plain scene with the lobby layer as a child, so the layer has
    // to be picked out by its type before it can take the offer.
    for (engine::Node* child : lobbyScene->getChildren()) {
        if (auto* lobby = dynamic_cast<CNLobbyScene*>(child)) lobby->setLateUpdateOffer(offer_.get());
    }
}

void CNLoadingScene::dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
    if (offer_) offer_->dialogWillCloseWithButton(dialog, button);
}

void CNLoadingScene::preloadEffects() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const char* effect : kEffects) audio->preloadEffect(effect);
}

engine::Scene* CNLoadingScene::enterLobby() {
    // Later calls get null instead of a second lobby, so callers must check the result.
    if (leaving_) return nullptr;
    leaving_ = true;
    preloadEffects();
    engine::Scene* lobby = CNLobbyScene::scene(0);
    engine::Director::getInstance()->replaceScene(lobby);
    return lobby;
}

void CNLoadingScene::keyBackClicked() {
    MXSharers::showExitConfirmDlg();
}
