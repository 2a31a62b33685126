#include "CNStartGame.h"

#include "LevelLayer.h"
#include "engine/runtime/Director.h"

CNStartGame* CNStartGame::_instance = nullptr;

CNStartGame* CNStartGame::shareStartGame() {
    // Lives for the whole process.
    if (!_instance) _instance = new CNStartGame();
    return _instance;
}

void CNStartGame::startGame() {
    if (pending_) {
        engine::RefPtr<engine::Node> node = pending_;
        pending_.reset();
        // Its updates and touches were paused; the new level replaces it on the next frame.
        if (!node->isRunning() && node->getParent() && node->getParent()->isRunning()) node->onEnter();
    }
    engine::Director::getInstance()->replaceScene(LevelLayer::createScene(stage_, level_));
}
