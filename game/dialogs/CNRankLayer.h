// The table of a level's ranking among the player's friends: the player first, then the friends by
// score, a "More" row while the server has more pages, and an "Invite friends" row.
#pragma once

#include "BKDataRcvLevelRanking.h"
#include "dialogs/BRLoadMoreCell.h"
#include "dialogs/CNDlgDelegate.h"
#include "dialogs/CNFacebookConnect.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"
#include "net/BKInterfaceRank.h"
#include "net/BKInterfaceRankDelegate.h"
#include "platform/MXFacebookDelegate.h"
#include "ui/SHMainLoopRelay.h"

// The ranking picture of a character, "ranking/1.png" for an unknown one.
std::string GetPicture(uint32_t characterID);

class CNRankLayer : public engine::Layer,
                    public engine::TableViewDataSource,
                    public engine::TableViewDelegate,
                    public BKInterfaceRankDelegate,
                    public BRLoadMoreCellDelegate,
                    public MXFacebookDelegate,
                    public CNDlgDelegate,
                    public CNFacebookConnectListener {
public:
    static CNRankLayer* create(int sceneIndex, int levelIndex);
    ~CNRankLayer() override;
    bool init() override;
    void onEnter() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    void getRankingDidFinished(const BKDataRcvLevelRanking& result, BKNetInterface* interface) override;
    void loadMore(BRLoadMoreCell* cell) override;
    void fbSendRequstDidFinish(const std::string& recipients) override;
    void fbSendRequstDidFailed(const std::string& error) override;
    void facebookConnectDidFinish() override;
    void facebookConnectDidFail() override;
    void dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) override;

    // Puts the player into the list by the stored best score (ties: the player first).
    void SortTheInformation();

    const BKDataRcvLevelRanking& getRanking() const { return ranking_; }
    int getSceneIndex() const { return sceneIndex_; }
    int getLevelIndex() const { return levelIndex_; }
    engine::TableView* getTable() const { return table_; }
    // Turns while the first page is on its way (a slow server or a login still running).
    engine::Sprite* getBusySpinner() const { return busySpinner_; }
    unsigned getPagesLoaded() const { return pagesLoaded_; }
    BRLoadMoreCell* getLoadMoreCell() const { return loadMoreCell_; }
    // The texts a row shows: rank, name, score (tests and screenshots).
    struct RowTexts {
        std::string rank, name, score;
    };
    RowTexts rowTexts(unsigned idx) const;

private:
    void requestPage(unsigned page);
    void invite();
    void sendInvitation();
    void showError(const char* key);
    void reloadNextFrame();
    void traceRows() const;
    uint32_t levelNumber() const;
    bool pageReceived() const { return ranking_.status == 1 || pagesLoaded_ > 0; }

    int sceneIndex_ = 0;
    int levelIndex_ = 0;
    BKDataRcvLevelRanking ranking_;
    engine::RefPtr<BKInterfaceRank> rankInterface_;
    engine::RefPtr<CNFacebookConnect> connect_;
    BRLoadMoreCell* loadMoreCell_ = nullptr;
    BRLoadMoreCell* inviteCell_ = nullptr;
    engine::TableView* table_ = nullptr;
    engine::Sprite* busySpinner_ = nullptr;  // child while the first page loads
    unsigned pagesLoaded_ = 0;
    SHUI::SHDialogBase* sentDialog_ = nullptr;
    SHUI::SHDialogBase* errorDialog_ = nullptr;
    SHMainLoopRelay<CNRankLayer> relay_{this};
};
