// The friend rows of the lives exchange: the friends who gave lives (accept mode) or who asked for
// one (send mode), every row selected at first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"

class CNLiveTableLayer : public engine::Layer,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
public:
    static CNLiveTableLayer* create();
    bool init() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    void selectAll();
    // The user ids of the selected rows, in row order.
    std::vector<uint32_t> selectedUserIds() const;
    bool isAcceptMode() const { return acceptMode_; }
    int getSelectedCount() const { return selectedCount_; }
    std::size_t rowCount() const { return userIds_.size(); }
    engine::TableView* getTable() const { return table_; }

private:
    bool acceptMode_ = false;
    std::vector<uint32_t> userIds_;
    std::vector<std::string> nicknames_;
    std::vector<uint32_t> characterIds_;
    std::vector<uint64_t> facebookIds_;
    std::vector<bool> selected_;
    int selectedCount_ = 0;
    engine::TableView* table_ = nullptr;
};
