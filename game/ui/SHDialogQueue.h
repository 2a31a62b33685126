// The one way a modal dialog reaches the screen. Dialogs wait in order; the queue hosts the next
// one in a dimming layer over the running scene and counts how many of its dialogs are shown.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "ui/SHDialogBase.h"

namespace SHUI {

class SHDialogQueue : public engine::Ref {
public:
    static constexpr const char* ENTER_NOTIFICATION = "NOTIFICATION_SHDIALOGQUEUE_ENTER";
    static constexpr const char* EXIT_NOTIFICATION = "NOTIFICATION_SHDIALOGQUEUE_EXIT";

    static SHDialogQueue* shareQueue();

    // Appends; shows at once only when none of the queue's dialogs is on screen.
    void addDialog(SHDialogBase* dialog);
    // Index 0 shows the dialog at once, above any shown one; an index past the end appends.
    void insertDialog(SHDialogBase* dialog, int index);
    void removeDialog(SHDialogBase* dialog);
    void clearQueue();
    void showDialog();

    int getShownCount() const { return shownCount_; }
    std::size_t getPendingCount() const { return pending_.size(); }
    // Tests start every case from an empty queue.
    void resetForTests();

private:
    SHDialogQueue();
    ~SHDialogQueue() override;
    void checkScene(float dt);
    void exitNotification(engine::Ref* object);

    int shownCount_ = 0;
    std::vector<engine::RefPtr<SHDialogBase>> pending_;
};

}  // namespace SHUI
