// The application object: one launch per process, the surface coming back, and push messages
// shown on the main loop only outside a level.
#include "CNRole.h"
#include "DataObjects/BKDataGame.h"
#include "DataObjects/BKDataShare.h"
#include "GameApp.h"
#include "GameplayTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/ValueObject.h"
#include "platform/MXApplication.h"
#include "platform/MXMessageDictionary.h"
#include "engine/runtime/NotificationCenter.h"

namespace {

// Sets up a launch straight into a level and afterwards undoes what would outlive the test: the
// first level, the application object and the playing flag are all held outside the fixture.
class GameAppTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        useLevels("weapons");
        // As `vexmoor --level 1-1`.
        GameApp::setFirstLevel(1, 1);
    }
    void TearDown() override {
        GameApp::setFirstLevel(0, 0);
        // Without this the next test's nativeInit would find an application already launched and
        // take the call for a surface coming back.
        GameApp::destroyForTests();
        BKDataShare::shareData()->setIsPlayingGame(false);
        GameplayTest::TearDown();
    }
    // As the platform posts a push message.
    static void post(const std::string& text) {
        // The RefPtr adopts the reference made by new, so the message is released when this
        // function returns unless a receiver has kept it. Text shown on a later frame must have
        // been copied or retained by then.
        engine::ValueMap message;
        message[MXApplication::NOTIFICATION_CONTENT] = engine::Value(text);
        engine::RefPtr<MXMessageDictionary> object =
            engine::RefPtr<MXMessageDictionary>::adopt(new MXMessageDictionary(std::move(message)));
        engine::NotificationCenter::getInstance()->postNotification(MXApplication::NOTIFICATION,
                                                                    object.get());
    }
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : engine::MessageBox::shown()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(GameAppTest, TheSurfaceComingBackDoesNotLaunchAgain) {
    int foregroundEvents = 0;
    // The counter's address is the observer's key and the handler writes to the counter, so the
    // observer has to be removed before this local goes.
    engine::NotificationCenter::getInstance()->addObserver(
        &foregroundEvents, [&](engine::Ref*) { ++foregroundEvents; }, GameApp::kForegroundEvent);
    const int lives = static_cast<int>(BKDataGame::shareGame()->lives);
    GameApp::nativeInit(480, 320);
    GameApp* app = GameApp::sharedApp();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->hasLaunched());
    EXPECT_EQ(static_cast<int>(BKDataGame::shareGame()->lives), lives - 1);  // --level spends a life
    EXPECT_FALSE(engine::FileUtils::getInstance()->isPopupNotify());
    driver.runFrames(2);  // the lobby first, the level pushed over it
    auto* level = dynamic_cast<LevelLayer*>(
        engine::Director::getInstance()->getRunningScene()->getChildByTag(LevelLayer::kLayerTag));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getSceneIndex(), 0);
    EXPECT_EQ(level->getLevelIndex(), 0);

    // With an application in place, a second call must keep the object and only announce the
    // return to the foreground.
    GameApp::nativeInit(480, 320);
    EXPECT_EQ(GameApp::sharedApp(), app);
    EXPECT_EQ(foregroundEvents, 1);
    engine::NotificationCenter::getInstance()->removeAllObservers(&foregroundEvents);
}

TEST_F(GameAppTest, MessagesWaitWhileALevelIsPlayedAndKeepTheirOrder) {
    GameApp::nativeInit(480, 320);
    driver.runFrame();
    engine::MessageBox::clear();
    // Launching into a level has set the flag; without it the first message would have no reason
    // to wait and the check below would prove nothing.
    ASSERT_TRUE(BKDataShare::shareData()->getIsPlayingGame());
    post("first");
    driver.runFrames(2);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_EQ(GameApp::sharedApp()->pendingMessages(), std::vector<std::string>{"first"});

    // The first message is still queued when the flag falls, so it must come out before the two
    // posted after it.
    BKDataShare::shareData()->setIsPlayingGame(false);
    post("second");
    post("third");
    driver.runFrames(2);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(engine::MessageBox::shown()[0].title, "Notification");
    EXPECT_TRUE(GameApp::sharedApp()->pendingMessages().empty());
    driver.runFrames(2);
    EXPECT_EQ(engine::MessageBox::shown().size(), 3u);
}

TEST_F(GameAppTest, AMessageWithoutContentIsReportedAndDropped) {
    GameApp::nativeInit(480, 320);
    driver.runFrame();
    engine::MessageBox::clear();
    // With the flag down a queued message would be shown, so a missing box means it was dropped,
    // not held back.
    BKDataShare::shareData()->setIsPlayingGame(false);
    engine::NotificationCenter::getInstance()->postNotification(
        MXApplication::NOTIFICATION, engine::ValueObject::create(engine::Value(engine::ValueMap{})));
    engine::NotificationCenter::getInstance()->postNotification(MXApplication::NOTIFICATION, nullptr);
    driver.runFrames(2);
    // Two posts went out, an empty map and a null object, yet just one report is expected.
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].title, "Assert error");
    EXPECT_TRUE(GameApp::sharedApp()->pendingMessages().empty());
}

}  // namespace

namespace {

// Calls the background and foreground hooks by hand and also starts a level without the
// application, so each test picks its own first level. The music is stopped at the end because the
// audio engine is shared.
class GameAppHooksTest : public GameplayTest {
protected:
    void TearDown() override {
        GameApp::setFirstLevel(0, 0);
        GameApp::destroyForTests();
        BKDataShare::shareData()->setIsPlayingGame(false);
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        GameplayTest::TearDown();
    }
};

TEST_F(GameAppHooksTest, MusicPausesInTheBackgroundAndResumesOnlyOutsideALevel) {
    useLevels("weapons");
    GameApp::setFirstLevel(1, 1);
    GameApp::nativeInit(480, 320);
    GameApp* app = GameApp::sharedApp();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->playBackgroundMusic("bg_home.mp3");
    app->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A level is being played: the level's own screens take care of the music.
    app->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The music is still paused from the first trip, so it plays after the second one only if the
    // return to the foreground resumes it.
    BKDataShare::shareData()->setIsPlayingGame(false);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // With the music switched off it stays silent.
    audio->pauseBackgroundMusic();
    // The same application resumed the music a moment ago, so the setting has to be read on each
    // return, not once at launch.
    engine::UserDefault::getInstance()->setBoolForKey("SANDBOX_SETTING_MUSIC", false);
    app->applicationWillEnterForeground();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(GameAppHooksTest, ACharacterOutsideTheThreeIsReportedAndPlaysAsTheFirst) {
    BKDataGame::shareGame()->characterID = 7;
    LevelLayer* layer = startLevel("weapons");
    // Put back before the ASSERT, which leaves the test when it fails; the game data is shared
    // with whatever runs next.
    BKDataGame::shareGame()->characterID = 1;
    ASSERT_NE(layer->getRole(), nullptr);
    EXPECT_EQ(layer->getRole()->getFlags(), 1);
    EXPECT_EQ(assertLines(), (std::vector<int>{1082}));
}

}  // namespace
