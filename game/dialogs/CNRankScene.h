// The ranking dialog shown before a level: the level number, the friends' ranking, back and
// start (start leads on to the shop).
#pragma once

#include "CNShopDelegate.h"
#include "dialogs/CNRankDelegate.h"
#include "dialogs/CNRankLayer.h"
#include "ui/SHDialogBase.h"

class CNRankScene : public SHUI::SHDialogBase {
public:
    static CNRankScene* create(int sceneIndex, int levelIndex, CNShopDelegate* shopDelegate,
                               CNRankDelegate* rankDelegate);

    void clickBack(engine::Ref* sender);
    void clickStart(engine::Ref* sender);

    CNRankDelegate* getRankDelegate() const { return rankDelegate_; }
    void setRankDelegate(CNRankDelegate* delegate) { rankDelegate_ = delegate; }
    CNRankLayer* getRankLayer() const { return rankLayer_; }

private:
    bool initRank(int sceneIndex, int levelIndex, CNShopDelegate* shopDelegate, CNRankDelegate* rankDelegate);

    int sceneIndex_ = 0;
    int levelIndex_ = 0;
    CNShopDelegate* shopDelegate_ = nullptr;
    CNRankDelegate* rankDelegate_ = nullptr;
    CNRankLayer* rankLayer_ = nullptr;
};
