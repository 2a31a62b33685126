// The frame loop and the scene stack. One frame (`mainLoop`): run the work handed over from other
// threads, switch to a scene asked for since the last frame, deliver queued input, tick the
// scheduler (timers, per-frame updates, actions), draw through the renderer if one is set, drain
// the autorelease pool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Color4B.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

class ActionManager;
class EngineEvents;
class KeypadDispatcher;
class Renderer;
class Scheduler;

class Director {
public:
    static constexpr float DESIGN_HEIGHT = 320;

    static Director* getInstance();

    // Window size in pixels. The design area is always 320 points high and as wide as the
    // window's aspect ratio asks (no border, nothing cut off): 320 x W/H by 320.
    void setWindowSize(int widthPixels, int heightPixels);
    Size getWindowSize() const { return windowSize_; }
    Size getWinSizeInPixels() const { return windowSize_; }
    // The design size in points.
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Pixels per design point.
    float getContentScaleFactor() const;
    // A window point (pixels, origin lower left) in design points, and back.
    Vec2 windowToDesign(const Vec2& windowPoint) const;
    Vec2 designToWindow(const Vec2& designPoint) const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Time step of the current frame (the animation interval).
    float getDeltaTime() const { return static_cast<float>(animationInterval_); }

    // Scene stack. Changes take effect at the start of the next frame. Push keeps the covered
    // scene alive and off stage; replace and pop end the old scene (exit and cleanup).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return runningScene_.get(); }
    std::size_t getSceneCount() const { return sceneStack_.size(); }

    // A stopped director runs no frames (mainLoop returns at once); the shell stops it when the
    // game goes to the background.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    // While paused frames still draw and deliver input, but the scheduler does not tick.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // One frame with the animation interval as time step.
    void mainLoop();
    // Frames run so far; during a frame, the number of that frame (the first is 1).
    std::uint64_t getTotalFrames() const { return totalFrames_; }

    // Queues work for the start of the next frame on the main thread; callable from any thread.
    void runOnMainThread(std::function<void()> work);

    // Input, queued for the next frame. Locations in design points.
    void queueTouch(TouchDispatcher::Phase phase, int id, const Vec2& designPoint,
                    Touch::Source source = Touch::Source::FINGER);
    void queueBackKey();
    void queueMenuKey();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }

    // Null renderer: frames are not drawn (headless simulation).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }

    void setEventsListener(EngineEvents* listener) { events_ = listener; }
    EngineEvents* getEventsListener() const { return events_; }

    // Ends every scene, forgets queued work and input, clears the scheduler, actions, touch and
    // key handlers, drains the autorelease pool and restores the defaults (480x320 window, 1/60 s).
    // Tests call it between cases; the shell calls it on exit.
    void reset();

private:
    Director();
    struct InputEvent {
        enum class Kind { TOUCH, BACK, MENU } kind = Kind::TOUCH;
        TouchDispatcher::Phase phase = TouchDispatcher::Phase::BEGAN;
        int id = 0;
        Vec2 location;
        Touch::Source source = Touch::Source::FINGER;
    };
    enum class SceneOp { RUN, REPLACE, PUSH, POP, POP_TO_ROOT };
    struct PendingScene {
        SceneOp op;
        RefPtr<Scene> scene;
    };

    void runQueuedWork();
    void applySceneChanges();
    void enterScene(Scene* scene);
    void leaveRunningScene(bool cleanup);
    void deliverInput();
    void drawFrame();
    void announceScene();

    Size windowSize_{480, 320};
    Size designSize_{480, 320};
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool paused_ = false;
    std::uint64_t totalFrames_ = 0;

    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Scene> runningScene_;
    std::vector<PendingScene> pendingScenes_;

    std::mutex workMutex_;
    std::vector<std::function<void()>> work_;
    std::vector<std::function<void()>> running_;
    std::vector<InputEvent> input_;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    Renderer* renderer_ = nullptr;
    EngineEvents* events_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace engine
