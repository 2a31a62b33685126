/*
 * Leaves a level for the lobby when its ranking is closed: one lazily made shared object drops the
 * pending level node, pops the scene, resumes the music and marks play as over.
 */
#include "CNBackToLobbyFromRank.h"

#include "BKDataShare.h"
#include "CNStartGame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"

CNBackToLobbyFromRank* CNBackToLobbyFromRank::_instance = nullptr;

CNBackToLobbyFromRank* CNBackToLobbyFromRank::shareBackToLobby() {
    if (!_instance) _instance = new CNBackToLobbyFromRank();
    return _instance;
}

void CNBackToLobbyFromRank::RankBack() {
    // The suspended level goes with its scene.
    CNStartGame::shareStartGame()->clearPendingNode();
    engine::Director::getInstance()->popScene();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    BKDataShare::shareData()->setIsPlayingGame(false);
}
