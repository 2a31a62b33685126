// The application object: created once when the platform's drawing surface first exists, it sets
// the game up (frame interval, sound switches, progress store, cache folder, shared animations),
// runs the first scene, and relays push messages to message boxes on the main loop.
#pragma once

#include <string>
#include <vector>

#include "CNCommon.h"
#include "DataObjects/BKDataMutexSupport.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
}

// Animation tables loaded at launch: one per character, then the shared effects and enemies.
extern const CNAnimation g_ninja0_ani[];
extern const CNAnimation g_ninja1_ani[];
extern const CNAnimation g_ninja2_ani[];
extern const CNAnimation g_animations[];

class GameApp : public engine::Ref, public BKDataMutexSupport {
public:
    static constexpr const char* kForegroundEvent = "event_come_to_foreground";
    static constexpr int kReminderNotificationId = 1;

    // The native initialisation entry, called each time the drawing surface is created (size in
    // pixels). The first call creates the application and launches it; later calls only tell the
    // engine's GPU users that the surface came back.
    static void nativeInit(int width, int height);
    // The desktop's launch: nativeInit with the current window size; true when the game started.
    static bool launchOnDesktop();
    // Null before the first nativeInit.
    static GameApp* sharedApp();

    // Engine hooks.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Observer of push messages (from any thread): queues the text and shows it on the main loop
    // unless a level is being played.
    void didReceiveNotification(engine::Ref* object);
    void showMessageBoxInUIThread(float dt);

    // The scene the launch runs: the loading scene, or the level the shell asked for.
    static engine::Scene* createFirstScene();
    // A developer shortcut the shells offer (the desktop's --level S-L): the launch starts that
    // level (1-based stage and level) at once. 0, 0 (the default) runs the loading scene.
    static void setFirstLevel(int stage, int level);
    // The desktop's --play FILE (a level file played for practice) and --editor [FILE].
    static void setPracticeFile(const std::string& file);
    static void setEditor(const std::string& file);

    std::vector<std::string> pendingMessages();
    bool hasLaunched() const { return launched; }
    // Forgets the application (tests).
    static void destroyForTests();

    GameApp() = default;
    ~GameApp() override;

private:
    void queueMessage(const std::string& text);

    std::vector<std::string> pending;
    bool launched = false;
};
