/*
 * Puts the ranking or the shop dialog in the queue and, for a level started from inside another,
 * keeps the chosen stage, level and suspended node until startGame() is called through the shop
 * delegate interface. The fields must be filled by then, since startGame() takes no arguments and
 * builds the new scene from them.
 */
#include "CNStartGame.h"

#include "CNBackToLobbyFromRank.h"
#include "CNInfo.h"
#include "CNShopScene.h"
#include "LevelLayer.h"
#include "dialogs/CNRankScene.h"
#include "engine/runtime/Director.h"
#include "ui/SHDialogQueue.h"

CNStartGame* CNStartGame::_instance = nullptr;

CNStartGame* CNStartGame::shareStartGame() {
    // Lives for the whole process.
    if (!_instance) _instance = new CNStartGame();
    return _instance;
}

void CNStartGame::queueDialog(int stage, int level, CNShopDelegate* shop, CNRankDelegate* rank) {
    SHUI::SHDialogBase* dialog = nullptr;
    if (CNInfo::isFirstPlay(stage, level) || CNInfo::isBreakRecord(stage, level)) {
        dialog = CNRankScene::create(stage, level, shop, rank);
    } else {
        dialog = CNShopScene::create(stage, level, false, shop, rank);
    }
    SHUI::SHDialogQueue::shareQueue()->insertDialog(dialog, 0);
}

void CNStartGame::startFromStageList(int stage, int level) {
    queueDialog(stage, level, nullptr, nullptr);
}

void CNStartGame::startFromLevel(int stage, int level, engine::Node* pending) {
    stage_ = stage;
    level_ = level;
    pending_ = pending;
    queueDialog(stage, level, this, CNBackToLobbyFromRank::shareBackToLobby());
}

void CNStartGame::startGame() {
    if (pending_) {
        // The local reference keeps the node alive after pending_ is cleared, and clearing first
        // means a second call cannot resume the same node again.
        engine::RefPtr<engine::Node> node = pending_;
        pending_.reset();
        // Its updates and touches were paused; the new level replaces it on the next frame.
        if (!node->isRunning() && node->getParent() && node->getParent()->isRunning()) node->onEnter();
    }
    engine::Director::getInstance()->replaceScene(LevelLayer::createScene(stage_, level_));
}
