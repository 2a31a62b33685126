// The level chooser of one stage: 60 levels on four swipeable pages of 15, each with its number and
// stars. A tap opens the level's ranking (first play or a broken record) or the shop.
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "ui/SHDialogBase.h"
#include "ui/SHScrollPage.h"

class CNSelectStageLayer : public SHUI::SHDialogBase, public SHIndicatorDelegate {
public:
    static constexpr int kLevels = 60;
    static constexpr int kPages = 4;
    static constexpr int kLevelsPerPage = 15;

    // The argument is not used: the stage is the stored "lastScene".
    static CNSelectStageLayer* create(int unused);
    ~CNSelectStageLayer() override;
    bool init() override;
    void onEnter() override;

    void clickLevel(engine::Ref* sender);
    void clickLeft(engine::Ref* sender);
    void clickRight(engine::Ref* sender);
    void clickClose(engine::Ref* sender);
    void gotoPage(int page) override;
    void refreshUI();

    int getStage() const { return stage_; }
    SHScrollPage* getPageView() const { return pageView_; }
    engine::Label* getStarsLabel() const { return starsLabel_; }
    engine::MenuItemImage* getLeftArrow() const { return leftArrow_; }
    engine::MenuItemImage* getRightArrow() const { return rightArrow_; }
    // The button of a level (0..59), or null.
    engine::MenuItemImage* getLevelButton(int level) const;

private:
    void buildTitle();
    void buildPages();
    void gameToLobby(engine::Ref* object);

    int stage_ = 0;
    engine::Sprite* panel_ = nullptr;
    engine::Label* starsLabel_ = nullptr;
    SHScrollPage* pageView_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItemImage* leftArrow_ = nullptr;
    engine::MenuItemImage* rightArrow_ = nullptr;
    engine::MenuItemImage* levelButtons_[kLevels] = {};
};
