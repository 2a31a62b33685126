/*
 * Feeds waiting dialogs to the running scene and moves on when they report their exit. Adding or
 * inserting may start showDialog, which puts the front dialog in its dimming layer and counts it;
 * the exit notification lowers the count and calls showDialog again once it reaches 0. The pending
 * list holds references, so a waiting dialog stays alive until it is shown, removed or cleared.
 */
#include "ui/SHDialogQueue.h"

#include "engine/backend/EventTrace.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace SHUI {

SHDialogQueue* SHDialogQueue::shareQueue() {
    // Lives for the whole process.
    static SHDialogQueue* queue = new SHDialogQueue();
    return queue;
}

SHDialogQueue::SHDialogQueue() {
    engine::NotificationCenter::getInstance()->addObserver(this, &SHDialogQueue::exitNotification,
                                                           EXIT_NOTIFICATION);
}

SHDialogQueue::~SHDialogQueue() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

void SHDialogQueue::resetForTests() {
    shownCount_ = 0;
    pending_.clear();
    // The director's reset clears every observer; listen again.
    engine::NotificationCenter::getInstance()->addObserver(this, &SHDialogQueue::exitNotification,
                                                           EXIT_NOTIFICATION);
}

void SHDialogQueue::addDialog(SHDialogBase* dialog) {
    if (!dialog) return;
    pending_.emplace_back(dialog);
    if (shownCount_ == 0) showDialog();
}

void SHDialogQueue::insertDialog(SHDialogBase* dialog, int index) {
    // An index equal to the size still passes and inserts at the end.
    if (index > static_cast<int>(pending_.size())) {
        addDialog(dialog);
        return;
    }
    if (!dialog) return;
    if (index < 0) index = 0;
    pending_.insert(pending_.begin() + index, engine::RefPtr<SHDialogBase>(dialog));
    // showDialog takes the front entry, so an insertion at index 2 with nothing on screen shows
    // the dialog at index 0, not the new one.
    if (index == 0 || shownCount_ == 0) showDialog();
}

void SHDialogQueue::removeDialog(SHDialogBase* dialog) {
    if (!dialog) return;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->get() == dialog) {
            // Only the first match goes; a dialog queued twice keeps its later place.
            pending_.erase(it);
            return;
        }
    }
}

void SHDialogQueue::clearQueue() {
    // Dialogs already on screen stay there and stay counted.
    pending_.clear();
}

void SHDialogQueue::showDialog() {
    if (pending_.empty()) return;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    // Leaves before anything is counted or taken from the list, so the retry finds the same queue.
    if (!scene || !scene->isRunning() || scene->isTransition()) {
        // Try again next frame, when the scene may be ready.
        director->getScheduler()->scheduleOnce([this](float dt) { checkScene(dt); }, this, 0,
                                               "SHDialogQueue::checkScene");
        return;
    }
    // Counted before the dialog enters the scene, so an addDialog made during that entry waits its
    // turn.
    ++shownCount_;
    engine::RefPtr<SHDialogBase> dialog = pending_.front();
    engine::Size size = director->getWinSize();
    engine::LayerColor* layer = engine::LayerColor::create(dialog->getPopColor(), size.width, size.height);
    // The layer and the notification name are set before the dialog enters the scene, so that a
    // close from then on removes the layer and reports back here.
    dialog->setColorLayer(layer);
    dialog->setExitNotification(EXIT_NOTIFICATION);
    layer->addChild(dialog.get());
    scene->addChild(layer, 1000);
    engine::EventTrace::emit("dialog_open", {{"name", engine::Value(dialog->getDialogName())}});
    engine::NotificationCenter::getInstance()->postNotification(ENTER_NOTIFICATION);
    // The list may have changed while the dialog entered the scene; drop this dialog by identity.
    removeDialog(dialog.get());
}

void SHDialogQueue::checkScene(float) {
    showDialog();
}

void SHDialogQueue::exitNotification(engine::Ref*) {
    --shownCount_;
    // With one dialog inserted above another the count is 2: the first exit leaves 1 and shows
    // nothing, the second shows the next in line.
    if (shownCount_ <= 0) {
        // An exit that matches no counted dialog must not leave the count negative, or addDialog
        // would no longer see 0.
        shownCount_ = 0;
        showDialog();
    }
}

}  // namespace SHUI
