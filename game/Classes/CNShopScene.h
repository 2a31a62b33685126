// The character shop: one card per character on a carousel whose centre card is enlarged. In
// browse mode it only chooses the character; in level mode its Start spends a life, flies a
// heart to the button and starts the level.
#pragma once

#include <vector>

#include "BKDataCharacter.h"
#include "CNShopDelegate.h"
#include "dialogs/CNRankDelegate.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "ui/SHDialogBase.h"
#include "ui/SHIndicatorScale.h"
#include "ui/SHScrollPageScale.h"

class CNShopScene : public SHUI::SHDialogBase, public SHScaleIndicatorDelegate {
public:
    static CNShopScene* create(int stage, int level, bool browse, CNShopDelegate* shopDelegate,
                               CNRankDelegate* rankDelegate);

    void clickCheckBox(engine::Ref* sender);
    void clickLeft(engine::Ref* sender);
    void clickRight(engine::Ref* sender);
    void clickBack(engine::Ref* sender);
    void clickStart(engine::Ref* sender);
    void gotoPage(int page) override;
    void startGame();
    void refresh();
    // Opens what the player sees when out of lives.
    static void showNoMoreLives();

    CNShopDelegate* getDelegate() const { return shopDelegate_; }
    void setDelegate(CNShopDelegate* delegate) { shopDelegate_ = delegate; }

    bool isBrowseMode() const { return browse_; }
    SHScrollPageScale* getPageView() const { return pageView_; }
    engine::Label* getDescriptionLabel() const { return descriptionLabel_; }
    SHIndicatorScale* getIndicator() const { return indicator_; }
    engine::MenuItemImage* getLeftArrow() const { return leftArrow_; }
    engine::MenuItemImage* getRightArrow() const { return rightArrow_; }
    engine::MenuItemImage* getStartButton() const { return startButton_; }
    engine::MenuItemImage* getBackButton() const { return backButton_; }
    // The cards in page order.
    const std::vector<engine::MenuItemImage*>& getCards() const { return cards_; }
    const std::vector<BKDataCharacter>& getPageCharacters() const { return characters_; }
    int getBuildCount() const { return buildCount_; }

private:
    bool initShop(int stage, int level, bool browse, CNShopDelegate* shopDelegate,
                  CNRankDelegate* rankDelegate);
    void buildPages();
    void removePages();
    void buildIndicator();

    bool browse_ = true;
    int stage_ = 0;
    int level_ = 0;
    CNShopDelegate* shopDelegate_ = nullptr;
    CNRankDelegate* rankDelegate_ = nullptr;
    std::vector<BKDataCharacter> characters_;
    engine::Sprite* panel_ = nullptr;
    SHScrollPageScale* pageView_ = nullptr;
    engine::Sprite* descriptionPanel_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    SHIndicatorScale* indicator_ = nullptr;  // child of the panel, kept across rebuilds
    engine::Menu* arrowMenu_ = nullptr;
    engine::MenuItemImage* leftArrow_ = nullptr;
    engine::MenuItemImage* rightArrow_ = nullptr;
    engine::MenuItemImage* startButton_ = nullptr;
    engine::MenuItemImage* backButton_ = nullptr;
    std::vector<engine::MenuItemImage*> cards_;
    // The cards' names, shown on the centre card only: the side cards are drawn too small to read.
    std::vector<engine::Label*> names_;
    engine::Vec2 heartTarget_;
    bool rebuilding_ = false;
    bool starting_ = false;
    int buildCount_ = 0;
};
