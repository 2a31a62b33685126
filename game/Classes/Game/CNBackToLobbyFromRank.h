// The way back from a ranking opened from inside a level: the level scene is popped and the lobby's
// music comes back.
#pragma once

#include "dialogs/CNRankDelegate.h"

class CNBackToLobbyFromRank : public CNRankDelegate {
public:
    static CNBackToLobbyFromRank* _instance;
    static CNBackToLobbyFromRank* shareBackToLobby();

    void RankBack() override;
};
