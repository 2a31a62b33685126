// Supplies a TableView's cells: how many, how big, and the cell for an index (usually a reused one
// from dequeueCell, refilled).
#pragma once

#include "engine/core/Size.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of every cell, unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    virtual Size tableCellSizeForIndex(TableView* table, unsigned int idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine
