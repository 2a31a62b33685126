/*
 * Runs the frame: mainLoop takes the work, scene changes and input queued since the last frame,
 * advances the scheduler and the actions unless paused, draws the running scene and then empties
 * the autorelease pool. Requests for scenes only append to a queue, so a scene can ask for its own
 * replacement from a callback without being torn down in the middle of it. The top of sceneStack_
 * is the scene that runs. Only the work queue is guarded by a mutex; the other queues belong to
 * the thread that runs mainLoop.
 */
#include "engine/runtime/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/backend/Renderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/runtime/EngineEvents.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes alive at exit still reach the scheduler from their destructors.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {
    setWindowSize(480, 320);
}

void Director::setWindowSize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return;
    windowSize_ = Size(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    // The design height is fixed and the width follows the window's shape: 480 x 320 gives a width
    // of 1.5 times DESIGN_HEIGHT. That is why one scale factor serves both axes.
    designSize_ = Size(DESIGN_HEIGHT * windowSize_.width / windowSize_.height, DESIGN_HEIGHT);
}

float Director::getContentScaleFactor() const {
    return windowSize_.height / DESIGN_HEIGHT;
}

Vec2 Director::windowToDesign(const Vec2& p) const {
    return p / getContentScaleFactor();
}

Vec2 Director::designToWindow(const Vec2& p) const {
    return p * getContentScaleFactor();
}

void Director::setAnimationInterval(double seconds) {
    // Zero, negative, infinite and NaN values leave the interval as it was.
    if (seconds > 0 && std::isfinite(seconds)) animationInterval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
    if (scene) pendingScenes_.push_back({SceneOp::RUN, scene});
}

void Director::replaceScene(Scene* scene) {
    if (scene) pendingScenes_.push_back({SceneOp::REPLACE, scene});
}

void Director::pushScene(Scene* scene) {
    if (scene) pendingScenes_.push_back({SceneOp::PUSH, scene});
}

void Director::popScene() {
    pendingScenes_.push_back({SceneOp::POP, nullptr});
}

void Director::popToRootScene() {
    pendingScenes_.push_back({SceneOp::POP_TO_ROOT, nullptr});
}

void Director::startAnimation() {
    animating_ = true;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::runOnMainThread(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(workMutex_);
    work_.push_back(std::move(work));
}

void Director::queueTouch(TouchDispatcher::Phase phase, int id, const Vec2& designPoint,
                          Touch::Source source) {
    InputEvent e;
    e.kind = InputEvent::Kind::TOUCH;
    e.phase = phase;
    e.id = id;
    e.location = designPoint;
    e.source = source;
    input_.push_back(e);
}

void Director::queueBackKey() {
    InputEvent e;
    e.kind = InputEvent::Kind::BACK;
    input_.push_back(e);
}

void Director::queueMenuKey() {
    InputEvent e;
    e.kind = InputEvent::Kind::MENU;
    input_.push_back(e);
}

void Director::mainLoop() {
    if (!animating_) return;
    ++totalFrames_;
    // Work comes first, so that a scene it asks for is entered, gets this frame's input and is
    // drawn in the same frame.
    runQueuedWork();
    applySceneChanges();
    deliverInput();
    // A paused director still runs work, changes scenes, takes input and draws; only the scheduler
    // and the actions stand still.
    if (!paused_) {
        float dt = getDeltaTime();
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    drawFrame();
    // Last, so that objects autoreleased during the frame stay alive until it has been drawn.
    AutoreleasePool::getInstance()->clear();
}

void Director::runQueuedWork() {
    {
        std::lock_guard<std::mutex> lock(workMutex_);
        if (work_.empty()) return;
        // The swap lets the items run without the lock, so one of them may call runOnMainThread
        // without a deadlock.
        running_.swap(work_);
    }
    // Work queued while this runs waits for the next frame.
    for (auto& item : running_) item();
    running_.clear();
}

void Director::enterScene(Scene* scene) {
    runningScene_ = scene;
    // A scene uncovered by a pop enters the same way as a new one: both handlers run.
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    announceScene();
}

void Director::leaveRunningScene(bool cleanup) {
    // Holds a reference through the exit and cleanup handlers; runningScene_ is already null while
    // they run.
    RefPtr<Scene> scene = runningScene_;
    runningScene_ = nullptr;
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    if (cleanup) scene->cleanup();
}

void Director::applySceneChanges() {
    // One pass per change, in the order asked; the last state wins.
    std::vector<PendingScene> pending;
    // Changes asked for by the handlers below land in the emptied queue and wait for the next
    // frame, so this loop never walks a vector that grows.
    pending.swap(pendingScenes_);
    for (auto& change : pending) {
        switch (change.op) {
            case SceneOp::RUN:
                if (!sceneStack_.empty()) {
                    // A second run replaces the running scene.
                    leaveRunningScene(true);
                    sceneStack_.back() = change.scene;
                } else {
                    sceneStack_.push_back(change.scene);
                }
                enterScene(change.scene.get());
                break;
            case SceneOp::REPLACE:
                // Only the top entry changes, so covered scenes stay and a later pop returns to
                // them.
                leaveRunningScene(true);
                if (sceneStack_.empty())
                    sceneStack_.push_back(change.scene);
                else
                    sceneStack_.back() = change.scene;
                enterScene(change.scene.get());
                break;
            case SceneOp::PUSH:
                // The covered scene stays in the stack, off stage but whole.
                leaveRunningScene(false);
                sceneStack_.push_back(change.scene);
                enterScene(change.scene.get());
                break;
            case SceneOp::POP:
                if (sceneStack_.empty()) break;
                leaveRunningScene(true);
                sceneStack_.pop_back();
                // Popping the last scene leaves nothing running, and drawFrame then paints the
                // clear colour alone.
                if (!sceneStack_.empty()) enterScene(sceneStack_.back().get());
                break;
            case SceneOp::POP_TO_ROOT:
                // With one scene or none there is nothing to pop, and the root is not left and
                // entered again.
                if (sceneStack_.size() <= 1) break;
                leaveRunningScene(true);
                while (sceneStack_.size() > 1) {
                    RefPtr<Scene> covered = sceneStack_.back();
                    sceneStack_.pop_back();
                    covered->cleanup();
                }
                enterScene(sceneStack_.back().get());
                break;
        }
    }
}

void Director::deliverInput() {
    std::vector<InputEvent> input;
    // Swapped out first, so events queued by a handler wait for the next frame.
    input.swap(input_);
    for (const InputEvent& e : input) {
        switch (e.kind) {
            case InputEvent::Kind::TOUCH:
                touchDispatcher_->handleTouch(e.phase, e.id, e.location, e.source);
                break;
            case InputEvent::Kind::BACK:
                keypadDispatcher_->dispatchBackClicked();
                break;
            case InputEvent::Kind::MENU:
                keypadDispatcher_->dispatchMenuClicked();
                break;
        }
    }
}

void Director::drawFrame() {
    // Without a renderer the rest of the frame still runs, so a game can play undrawn.
    if (!renderer_) return;
    DrawColor clear{clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a};
    renderer_->beginFrame(designSize_.width, designSize_.height, clear);
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::IDENTITY);
    renderer_->endFrame();
}

void Director::announceScene() {
    if (!events_ || !runningScene_) return;
    // An unnamed scene goes by the first of its direct children that has a name; when there is
    // none, the empty name is announced.
    std::string name = runningScene_->getName();
    if (name.empty()) {
        for (Node* child : runningScene_->getChildren()) {
            if (!child->getName().empty()) {
                name = child->getName();
                break;
            }
        }
    }
    events_->onSceneChanged(name);
}

void Director::reset() {
    pendingScenes_.clear();
    // Scenes go before the work, input, delegates, actions and scheduler are emptied, so whatever
    // their exit and cleanup handlers still add there is dropped too.
    leaveRunningScene(true);
    while (!sceneStack_.empty()) {
        RefPtr<Scene> scene = sceneStack_.back();
        sceneStack_.pop_back();
        scene->cleanup();
    }
    {
        std::lock_guard<std::mutex> lock(workMutex_);
        work_.clear();
    }
    input_.clear();
    touchDispatcher_->removeAllDelegates();
    keypadDispatcher_->removeAllDelegates();
    AutoreleasePool::getInstance()->clear();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    setWindowSize(480, 320);
    animationInterval_ = 1.0 / 60;
    animating_ = true;
    paused_ = false;
    totalFrames_ = 0;
    renderer_ = nullptr;
    events_ = nullptr;
    clearColor_ = Color4B(0, 0, 0, 255);
}

}  // namespace engine
