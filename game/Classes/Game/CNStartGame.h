// Starts the level a ranking or shop dialog was opened for from inside a level (result or pause
// layer): the suspended level comes back to life and the new level scene replaces it.
#pragma once

#include "CNShopDelegate.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class CNStartGame : public CNShopDelegate {
public:
    static CNStartGame* _instance;
    static CNStartGame* shareStartGame();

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
    int stage_ = 0;
    int level_ = 0;
    engine::RefPtr<engine::Node> pending_;
};
