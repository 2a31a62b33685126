/*
 * Brings the game up once and then serves the shells' events. The first nativeInit creates the
 * single application object and launches it; later calls only take the new size and restore what
 * the lost surface held. The launch prepares settings, animations and the upload path before
 * createFirstScene picks a scene from the stored choices, so those must be set before the launch.
 * Push texts pass through a queue guarded by a mutex: the observer adds to it, and a task on the
 * main loop empties it into message boxes.
 */
#include "GameApp.h"

#include <mutex>

#include "CNInfo.h"
#include "CNLevelServices.h"
#include "CNLoadingScene.h"
#include "Editor/CNEditorLayer.h"
#include "Editor/CNPracticeRun.h"
#include "CNLobbyScene.h"
#include "CNSelectStageLayer.h"
#include "DataObjects/BKDataShare.h"
#include "DataObjects/BKDefaults.h"
#include "LevelLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/core/ValueObject.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "platform/MXApplication.h"
#include "platform/MXMessageDictionary.h"
#include "supports/BRUtility.h"
#include "supports/SHCacheManager.h"
#include "supports/SHLanguages.h"
#include "supports/SHPlatform.h"
#include "ui/SHDialogQueue.h"

// The number is turned into text and joined into each path: with n = 1 the first row reads
// ninja/ninja1/ninja_one_stay/ninja_one_stay. The row with the null name ends the table. The
// header declares the tables without a length, so code in other files can find the end only by
// that row.
#define NINJA_TABLE(name, n)                                            \
    const CNAnimation name[] = {                                        \
        {"ninja/ninja" #n "/ninja_one_stay/ninja_one_stay", 3, 0.4f},   \
        {"ninja/ninja" #n "/ninja_one_emit/ninja_one_emit", 11, 0.1f},  \
        {"ninja/ninja" #n "/ninja_tri_stay/ninja_tri_stay", 3, 0.4f},   \
        {"ninja/ninja" #n "/ninja_tri_emit/ninja_tri_emit", 8, 0.1f},   \
        {"ninja/ninja" #n "/ninja_bomb_stay/ninja_bomb_stay", 3, 0.4f}, \
        {"ninja/ninja" #n "/ninja_bomb_emit/ninja_bomb_emit", 9, 0.1f}, \
        {nullptr, 0, 0},                                                \
    }

// A constant at file level is private to its file by default. The extern declarations in the
// header give these tables outside linkage, so a name changed here must change there too.
NINJA_TABLE(g_ninja0_ani, 0);
NINJA_TABLE(g_ninja1_ani, 1);
NINJA_TABLE(g_ninja2_ani, 2);
#undef NINJA_TABLE

const CNAnimation g_animations[] = {
    {"enemy1/dead1/enemy1_dead1", 9, 0.1f},
    {"enemy1/run/enemy1_run", 8, 0.1f},
    {"enemy2/dead1/enemy2_dead1", 1, 0.1f},
    {"enemy2/ready/enemy2_ready", 4, 0.3f},
    {"enemy2/defend/enemy2_defend", 4, 0.3f},
    {"enemy3/dead1/enemy3_dead1", 10, 0.1f},
    {"enemy3/ready/enemy3_ready", 4, 0.4f},
    {"enemy3/gas/enemy3_gas", 6, 0.1f},
    {"enemy4/dead1/enemy4_dead1", 1, 0.1f},
    {"enemy4/ready/enemy4_ready", 1, 0.1f},
    {"effect/tnt_explode/tnt_explode", 8, 0.1f},
    {"effect/cage_close/cage_close", 14, 0.1f},
    {"effect/cage_open/cage_open", 18, 0.1f},
    {"effect/smoke/smoke", 8, 0.1f},
    {"effect/baohu/baohu", 1, 0.2f},
    {"effect/paojia/paojia", 1, 0.1f},
    {nullptr, 0, 0},
};

namespace {

// The holder is made on first use, so it does not depend on the order in which other static
// objects are set up. It is empty until the first nativeInit and again after destroyForTests.
engine::RefPtr<GameApp>& instance() {
    static engine::RefPtr<GameApp> app;
    return app;
}

// What the launch runs instead of the loading scene, as the shell asked.
struct FirstLevel {
    int stage = 0;
    int level = 0;
    std::string practiceFile;
    bool editor = false;
    std::string editorFile;
};
// Kept outside the application object, because the choice must be stored before the launch, when
// that object does not exist yet.
FirstLevel& firstLevel() {
    static FirstLevel chosen;
    return chosen;
}

const char* const kShowMessagesKey = "GameApp::showMessageBoxInUIThread";
const char* const kStartLevelKey = "GameApp::startLevel";

// A player who has never stored the setting counts as having music on.
bool musicSwitchOn() {
    return engine::UserDefault::getInstance()->getBoolForKey("SANDBOX_SETTING_MUSIC", true);
}

}  // namespace

GameApp* GameApp::sharedApp() {
    return instance().get();
}

void GameApp::nativeInit(int width, int height) {
    engine::Director* director = engine::Director::getInstance();
    if (!instance()) {
        // First start of the process.
        director->setWindowSize(width, height);
        // Stored before the launch runs, so code called during it already gets the object from
        // sharedApp. It also stays stored when the launch fails, so a further nativeInit takes the
        // path below and does not launch again.
        instance() = engine::RefPtr<GameApp>::adopt(new GameApp());
        instance()->applicationDidFinishLaunching();
        return;
    }
    // The surface was lost and made again: no second launch. Textures are read again from their
    // files and the GPU users rebuild themselves in the new context.
    director->setWindowSize(width, height);
    engine::TextureCache::getInstance()->reloadAllTextures();
    engine::NotificationCenter::getInstance()->postNotification(kForegroundEvent);
}

bool GameApp::launchOnDesktop() {
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    nativeInit(static_cast<int>(window.width), static_cast<int>(window.height));
    return instance() && instance()->hasLaunched();
}

void GameApp::destroyForTests() {
    // The scheduled message task holds a bare pointer to the application, so it has to go before
    // the reference is dropped.
    if (instance()) engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(instance().get());
    instance().reset();
}

GameApp::~GameApp() {
    engine::NotificationCenter::getInstance()->removeObserver(this, MXApplication::NOTIFICATION);
}

bool GameApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setPopupNotify(false);
    // The design area is 320 points high and as wide as the window's shape asks; the director
    // derives it from the window size.
    if (SHPlatform::sharedPlatform()->isIpad()) {
        CN_STD_SCREEN_POSX = 32;
        CN_STD_SCREEN_POSY = 64;
    }
    CNInitArchieveData();
    BRUtility::initMusicAndSound();
    BRUtility::setResourceDirectory(true);
    SHSupports::SHCacheManager::shareManager()->setCachePath(files->getWritablePath());
    director->setAnimationInterval(1.0 / 60);

    // The tables are loaded before createFirstScene, which may build a level straight away.
    CNLoadAnimation(g_ninja0_ani);
    CNLoadAnimation(g_ninja1_ani);
    CNLoadAnimation(g_ninja2_ani);
    CNLoadAnimation(g_animations);
    // Finished levels upload their best score through the shared player state.
    CNLevelServices::setUploadHandler([](int scene, int level, int score) {
        BKDataShare::shareData()->uploadScore(static_cast<uint32_t>(scene), static_cast<uint32_t>(level),
                                              static_cast<float>(score));
    });

    engine::Scene* first = createFirstScene();
    if (!first) return false;
    director->runWithScene(first);

    // The reminder always fires a week after the latest start.
    MXApplication::setLocalNotification(
        SHLanguages::curLanguages()->valueForString("Are you free now? Let's play the Vexmoor!"),
        kReminderNotificationId, static_cast<double>(BKDefaults::secondsOpenApp), 0);
    engine::NotificationCenter::getInstance()->addObserver(this, &GameApp::didReceiveNotification,
                                                           MXApplication::NOTIFICATION);
    // Set last, so a launch that ended early for want of a scene leaves it false. nativeInit drops
    // the return value, and launchOnDesktop reads this flag instead.
    launched = true;
    return true;
}

void GameApp::setFirstLevel(int stage, int level) {
    firstLevel().stage = stage;
    firstLevel().level = level;
}

void GameApp::setPracticeFile(const std::string& file) {
    firstLevel().practiceFile = file;
}

void GameApp::setEditor(const std::string& file) {
    firstLevel().editor = true;
    firstLevel().editorFile = file;
}

engine::Scene* GameApp::createFirstScene() {
    const FirstLevel& first = firstLevel();
    // The first match wins: a practice file goes before the editor, and the editor before a chosen
    // level.
    if (!first.practiceFile.empty()) return CNPracticeRun::standalone(first.practiceFile);
    if (first.editor) return CNEditorLayer::scene(first.editorFile);
    // The choice counts from 1 and the scenes from 0: stage 2, level 12 passes and becomes 1 and
    // 11. The default 0, 0 or a level 61 fails the test and leads to the loading scene, with no
    // life spent.
    if (first.stage < 1 || first.level < 1 || first.stage > 4 || first.level > 60)
        return CNLoadingScene::scene();
    // The developer shortcut starts the level at once, spending a life as the shop's Start does.
    BKDataShare::shareData()->lifeReduce(1);
    const int stage = first.stage - 1;
    engine::Scene* lobby = CNLobbyScene::scene(0);
    // The level is built now but pushed only when the task below runs. The reference copied into
    // that task keeps the scene alive in between.
    engine::RefPtr<engine::Scene> level(LevelLayer::createScene(stage, first.level - 1));
    // The level lies over the lobby with the stage's level list open, as when it is started from
    // there, so that every way out of the level lands on that list.
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        [stage, level](float) {
            engine::UserDefault::getInstance()->setIntegerForKey("lastScene", stage);
            SHUI::SHDialogQueue::shareQueue()->insertDialog(CNSelectStageLayer::create(stage), 0);
            // The push has to wait for this task, since createFirstScene only returns the lobby
            // and the launch makes it the running scene afterwards.
            engine::Director::getInstance()->pushScene(level.get());
        },
        lobby, 0, kStartLevelKey);
    return lobby;
}

void GameApp::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (musicSwitchOn() && audio->isBackgroundMusicPlaying()) audio->pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    // During a level its own screens decide about the music.
    if (musicSwitchOn() && !BKDataShare::shareData()->getIsPlayingGame()) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    }
}

void GameApp::queueMessage(const std::string& text) {
    std::lock_guard<std::mutex> guard(mutex());
    pending.push_back(text);
}

std::vector<std::string> GameApp::pendingMessages() {
    // The copy is made under the lock, so the caller can walk through it while another thread adds
    // a message.
    std::lock_guard<std::mutex> guard(mutex());
    return pending;
}

void GameApp::didReceiveNotification(engine::Ref* object) {
    // The platform posts its message dictionary; a plain value dictionary is read the same way.
    const engine::ValueMap* message = nullptr;
    if (auto* dictionary = dynamic_cast<MXMessageDictionary*>(object)) {
        message = &dictionary->values();
    } else if (auto* holder = dynamic_cast<engine::ValueObject*>(object)) {
        if (holder->getValue().isMap()) message = &holder->getValue().asValueMap();
    }
    // Any other object, a null one included, ends here, as does a value object that holds no map.
    if (!message) return;
    auto content = message->find(MXApplication::NOTIFICATION_CONTENT);
    if (content == message->end()) {
        CNReportAssert("jni/../../Classes/GameApp", "didReceiveNotification", __LINE__);
        return;
    }
    queueMessage(content->second.asString());
    // During a level the text just stays queued. A later message that arrives outside a level
    // brings it out too: two texts queued in play and a third afterwards give three boxes, in
    // order of arrival.
    if (BKDataShare::shareData()->getIsPlayingGame()) return;
    // The scheduler belongs to the main loop; from another thread the request is handed over.
    engine::RefPtr<GameApp> self(this);
    // The captured reference keeps the application alive until the main loop has run this block,
    // even if the holder is reset meanwhile.
    engine::Director::getInstance()->runOnMainThread([self]() {
        engine::Director::getInstance()->getScheduler()->schedule(
            [app = self.get()](float dt) { app->showMessageBoxInUIThread(dt); }, self.get(), 0, 0, 0, false,
            kShowMessagesKey);
    });
}

void GameApp::showMessageBoxInUIThread(float dt) {
    (void)dt;
    std::vector<std::string> messages;
    {
        std::lock_guard<std::mutex> guard(mutex());
        // Swapping empties the queue in one short step, so the lock is not held while the boxes
        // are shown and other threads can go on adding. If an earlier run has already taken the
        // texts, the list is empty and no box appears.
        messages.swap(pending);
    }
    const std::string& title = SHLanguages::curLanguages()->valueForString("Notification");
    for (const std::string& text : messages) engine::MessageBox::show(title, text);
}
