// Table views: top-down fill, cell reuse by identifier, taps on cells, reloads.
#include <gtest/gtest.h>

#include <set>

#include "backend/ShellFixture.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewCell.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

namespace {

// Rows 270 x 35 like the friend list; every fifth row is a "more" row of another kind.
struct Rows : engine::TableViewDataSource, engine::TableViewDelegate {
    Size cellSizeForTable(TableView*) override { return Size(270, 35); }
    unsigned int numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) override {
        // Indices 4, 9, 14 and so on are "more" rows; 7 % 5 is 2, so row 7 is a plain "row".
        std::string kind = idx % 5 == 4 ? "more" : "row";
        TableViewCell* cell = table->dequeueCellWithIdentifier(kind);
        // A cell is made only when none of this kind is free. The identifier set here is what lets
        // the table hand it back later for the same kind, and `created` therefore counts cells
        // made, not rows served.
        if (!cell) {
            cell = TableViewCell::create();
            cell->setIdentifier(kind);
            created.insert(cell);
        }
        EXPECT_EQ(cell->getIdentifier(), kind);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    // Tests change this and then call reloadData() to have the table take up the new number.
    unsigned count = 100;
    std::set<TableViewCell*> created;
    std::vector<unsigned> touched;
};

class TableTest : public ShellFixture {
protected:
    // The fill order is set before reloadData(), so the first layout already runs from the top.
    TableView* makeTable(Rows& rows) {
        TableView* table = TableView::create(&rows, Size(270, 143));
        table->setDelegate(&rows);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->setPosition(Vec2(25, 30));
        table->reloadData();
        scene_->addChild(table);
        return table;
    }
    // The table gives null for a row without a cell at the moment, so the rows that remain are the
    // shown ones, in ascending order.
    static std::vector<unsigned> shownIndices(TableView* table) {
        std::vector<unsigned> out;
        for (unsigned i = 0; i < table->numberOfCells(); ++i)
            if (table->cellAtIndex(i)) out.push_back(i);
        return out;
    }
};

TEST_F(TableTest, FillsTopDownWithTheFirstRowAtTheTop) {
    Rows rows;
    TableView* table = makeTable(rows);
    // 143 points show rows 0..4 (the fifth only partly).
    EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{0, 1, 2, 3, 4}));
    // A cell's position is relative to the container, so it is converted before being compared
    // with the table's place on screen. The top row's lower edge is one row height below the
    // view's top: 173 - 35 = 138.
    Vec2 top = table->getContainer()->convertToWorldSpace(table->cellAtIndex(0)->getPosition());
    EXPECT_FLOAT_EQ(top.y, 30 + 143 - 35);
    EXPECT_FLOAT_EQ(top.x, 25);
    Vec2 second = table->cellAtIndex(1)->getPosition();
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->getPosition().y - second.y, 35);
}

TEST_F(TableTest, ScrollingReusesCellsOfTheirOwnKind) {
    Rows rows;
    TableView* table = makeTable(rows);
    // Walk down the whole list a few rows at a time.
    for (int step = 0; step <= 100; ++step) {
        // The minimum offset shows the top of the list, and each step adds one row. A hundred rows
        // are 3500 points high, so it starts at 143 - 3500 = -3357; step 96 would give 3, past the
        // end, and is held at the maximum.
        Vec2 offset = table->minContainerOffset() + Vec2(0, 35.f * step);
        table->setContentOffset(table->maxContainerOffset().y < offset.y ? table->maxContainerOffset()
                                                                         : offset);
        driver_->runFrame();
    }
    // The last 143 points: row 95 partly, rows 96..99.
    EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{95, 96, 97, 98, 99}));
    // Never more cells than fit in the view at once, per kind.
    EXPECT_LE(rows.created.size(), 9u);
    // A reused cell must carry the index of its new row, not the one it had before.
    for (unsigned idx : shownIndices(table)) EXPECT_EQ(table->cellAtIndex(idx)->getIdx(), idx);
}

TEST_F(TableTest, ATapTouchesTheCellUnderTheFingerButADragDoesNot) {
    Rows rows;
    TableView* table = makeTable(rows);
    (void)table;
    // Row 1 spans y 30+143-70 .. 30+143-35 in the world.
    driver_->tap(Vec2(100, 30 + 143 - 50));
    driver_->runFrames(2);
    EXPECT_EQ(rows.touched, (std::vector<unsigned>{1}));

    // The press starts on row 3, which spans 33 to 68 in the world, so a drag mistaken for a tap
    // would add a second entry.
    driver_->touchDown(Vec2(100, 60));
    driver_->runFrame();
    driver_->touchMove(Vec2(100, 100));
    driver_->runFrame();
    driver_->touchUp(Vec2(100, 100));
    driver_->runFrames(2);
    EXPECT_EQ(rows.touched, (std::vector<unsigned>{1}));

    // Outside the view nothing is touched.
    driver_->tap(Vec2(10, 10));
    driver_->runFrames(2);
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST_F(TableTest, ReloadKeepsThePlaceAndAShortListStartsAtTheTop) {
    Rows rows;
    TableView* table = makeTable(rows);
    // 350 points are ten rows of 35, which puts row 10 at the top.
    table->setContentOffset(table->minContainerOffset() + Vec2(0, 350));
    ASSERT_NE(table->cellAtIndex(10), nullptr);
    // Keeping the place means keeping the distance from the top, not the raw offset. With 120 rows
    // the minimum falls from -3357 to -4057; an unchanged offset of -3007 would lie 1050 points
    // down and show row 30 first.
    rows.count = 120;
    table->reloadData();
    EXPECT_EQ(shownIndices(table).front(), 10u);

    // Two rows fill only 70 of the 143 points, and they must sit at the view's top, not its
    // bottom.
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{0, 1}));
    Vec2 top = table->getContainer()->convertToWorldSpace(table->cellAtIndex(0)->getPosition());
    EXPECT_FLOAT_EQ(top.y, 30 + 143 - 35);

    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(shownIndices(table).empty());
    // With no rows left, a tap inside the view has no cell to find and must simply pass.
    driver_->tap(Vec2(100, 100));
    driver_->runFrames(2);
}

TEST_F(TableTest, UpdatingACellAsksTheDataSourceAgain) {
    Rows rows;
    TableView* table = makeTable(rows);
    // Row 2 is in view and of the plain kind, hence the "row" fallback below.
    TableViewCell* before = table->cellAtIndex(2);
    table->updateCellAtIndex(2);
    TableViewCell* after = table->cellAtIndex(2);
    ASSERT_NE(after, nullptr);
    // The refreshed row gets a cell of its kind, possibly the same one back.
    EXPECT_EQ(after->getIdentifier(), before ? before->getIdentifier() : "row");
    EXPECT_EQ(after->getIdx(), 2u);
    // Row 50 is far out of view, and the update must not have given it a cell.
    EXPECT_EQ(table->cellAtIndex(50), nullptr);
}

}  // namespace
