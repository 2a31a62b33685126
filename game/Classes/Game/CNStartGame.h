// How a level is started: through the ranking or the shop dialog, chosen here for every way in.
// From inside a level (result or pause layer) this object is the dialogs' delegate: it starts the
// level they were opened for, the suspended level coming back to life before the new level
// scene replaces it.
#pragma once

#include "CNShopDelegate.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class CNRankDelegate;

class CNStartGame : public CNShopDelegate {
public:
    static CNStartGame* _instance;
    static CNStartGame* shareStartGame();

    // From the stage list: the dialog starts the level by itself.
    static void startFromStageList(int stage, int level);
    // From inside a level: this object starts the level once the player chooses to, resuming
    // `pending` (the suspended level, or none) first; backing out of the ranking leaves for the
    // lobby.
    void startFromLevel(int stage, int level, engine::Node* pending);

    void startGame() override;

    void setStage(int stage) { stage_ = stage; }
    void setLevel(int level) { level_ = level; }
    int getStage() const { return stage_; }
    int getLevel() const { return level_; }
    // The suspended level layer; kept alive while it is pending so it is never used after it went.
    void setPendingNode(engine::Node* node) { pending_ = node; }
    engine::Node* getPendingNode() const { return pending_.get(); }
    // The level the pending node belongs to went away some other way (menu, ranking's back).
    void clearPendingNode() { pending_.reset(); }

private:
    // Queues the ranking first when the level was never played or its record was just broken,
    // else the shop.
    static void queueDialog(int stage, int level, CNShopDelegate* shop, CNRankDelegate* rank);

    int stage_ = 0;
    int level_ = 0;
    engine::RefPtr<engine::Node> pending_;
};
