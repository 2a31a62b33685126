// A scroll view of cells from a data source, one after another along its direction (vertical by
// default; top-down or bottom-up). Only the cells in view exist as children; cells that scroll out
// are put aside and handed back by dequeueCell for the data source to refill. A touch that begins
// and ends on a cell without dragging tells the delegate.
#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TableViewCell.h"

namespace engine {

class TableViewDataSource;
class TableViewDelegate;

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // The data source is not owned; the table loads its cells at once.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Not owned; also hears the scroll callbacks.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for everything. The first load shows the first cell; later ones
    // keep the view where it was (measured from the first cell).
    void reloadData();
    // A cell put aside for reuse (any kind, or of that identifier), or null. The cell stays alive
    // until the end of the frame unless the table gets it back from the data source.
    TableViewCell* dequeueCell();
    TableViewCell* dequeueCellWithIdentifier(const std::string& identifier);
    // The cell shown for the index, or null when it is not in view.
    TableViewCell* cellAtIndex(unsigned idx) const;
    // Asks the data source for that cell again (if it is in view).
    void updateCellAtIndex(unsigned idx);
    unsigned numberOfCells() const { return static_cast<unsigned>(cellCount_); }
    // Where the cell of the index sits in the container.
    Vec2 offsetFromIndex(unsigned idx) const;
    // The index at that point of the container, or INVALID_INDEX.
    unsigned indexAtContainerPoint(const Vec2& point) const;
    // Cells waiting for reuse (tests).
    std::size_t freeCellCount() const { return cellsFreed_.size(); }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

protected:
    void contentOffsetChanged() override;

private:
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    void computeCellPositions();
    void updateContainerSize();
    // The index whose cell covers the distance from the start of the list.
    unsigned indexFromDistance(float distance) const;
    void layoutVisibleCells();
    void placeCell(unsigned idx);
    void moveCellOutOfSight(std::size_t usedIndex);
    void unhighlightTouchedCell();
    // Distance of the view's leading edge (top for top-down) from the start of the list.
    float visibleStartDistance() const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BOTTOM_UP;
    std::size_t cellCount_ = 0;
    // positions_[i] = distance of cell i from the start of the list; one more for the end.
    std::vector<float> positions_;
    // Cells in view, ordered by index.
    std::vector<RefPtr<TableViewCell>> cellsUsed_;
    std::vector<RefPtr<TableViewCell>> cellsFreed_;
    TableViewCell* touchedCell_ = nullptr;
    bool loaded_ = false;
    bool laying_ = false;
};

}  // namespace engine
