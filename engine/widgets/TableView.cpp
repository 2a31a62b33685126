/*
 * Lays out cells along the scroll direction and keeps only those overlapping the view in the
 * container. reloadData turns the data source's sizes into running distances in positions_, sizes
 * the container and sets the offset. Each offset change reaches layoutVisibleCells, which moves
 * cells between cellsUsed_ and cellsFreed_ and asks the data source for the missing ones. Layout
 * and hit tests work in distances from the first cell, so direction and fill order matter only
 * where distances become container coordinates.
 */
#include "engine/widgets/TableView.h"

#include <algorithm>

#include "engine/runtime/Touch.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"

namespace engine {

// The first load runs before a delegate can be set, so it sends no delegate callbacks.
TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    return createAutoreleased<TableView>([&](TableView& t) {
        if (!t.initWithViewSize(viewSize, container)) return false;
        t.setDataSource(dataSource);
        t.reloadData();
        return true;
    });
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // A new order starts again from the first cell.
    if (loaded_) {
        // With loaded_ cleared, reloadData takes a kept distance of 0 instead of one measured
        // under the old order.
        loaded_ = false;
        reloadData();
    }
}

// Builds running sums: heights 40, 60 and 50 give positions 0, 40, 100, 150. Negative sizes count
// as 0, so the list never decreases, which the binary search in indexFromDistance needs.
void TableView::computeCellPositions() {
    cellCount_ = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    positions_.assign(cellCount_ + 1, 0.f);
    float at = 0;
    for (std::size_t i = 0; i < cellCount_; ++i) {
        positions_[i] = at;
        Size s = dataSource_->tableCellSizeForIndex(this, static_cast<unsigned>(i));
        at += std::max(0.f, isVertical() ? s.height : s.width);
    }
    positions_[cellCount_] = at;
}

void TableView::updateContainerSize() {
    float total = positions_.back();
    const Size& view = getViewSize();
    // A short top-down list still starts at the top of the view.
    if (isVertical())
        ScrollView::setContentSize(Size(
            view.width, fillOrder_ == VerticalFillOrder::TOP_DOWN ? std::max(total, view.height) : total));
    else
        ScrollView::setContentSize(Size(total, view.height));
}

// Top-down lists start at the container's top edge while y grows upwards. With container height
// 500, view height 200 and offset y -300, the distance is 500 - (300 + 200) = 0, the first cell.
float TableView::visibleStartDistance() const {
    Vec2 offset = getContentOffset();
    if (!isVertical()) return -offset.x;
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return -offset.y;
    float height = getContainerSize().height;
    return height - (-offset.y + getViewSize().height);
}

// The old distance is read before the sizes change, because it depends on the current container
// height.
void TableView::reloadData() {
    // Where the view stood, measured from the first cell, so a longer list does not jump.
    float keep = loaded_ ? visibleStartDistance() : 0;
    unhighlightTouchedCell();
    while (!cellsUsed_.empty()) moveCellOutOfSight(cellsUsed_.size() - 1);

    computeCellPositions();
    updateContainerSize();

    Vec2 offset;
    if (!isVertical()) {
        offset = Vec2(-keep, 0);
    } else if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) {
        offset = Vec2(0, -keep);
    } else {
        // Inverse of visibleStartDistance: keep 0, view 200 and container 500 give -300.
        offset = Vec2(0, keep + getViewSize().height - getContainerSize().height);
    }
    loaded_ = true;
    setContentOffset(clampedOffset(offset), false);
}

Vec2 TableView::offsetFromIndex(unsigned idx) const {
    if (idx >= cellCount_) return Vec2::ZERO;
    if (!isVertical()) return Vec2(positions_[idx], 0);
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return Vec2(0, positions_[idx]);
    // Cells are anchored at their lower-left corner, so top-down needs the cell's far edge. A cell
    // spanning 40 to 100 in a container 500 high sits at y 400. The extra end entry makes idx + 1
    // valid for the last cell.
    return Vec2(0, getContainerSize().height - positions_[idx + 1]);
}

unsigned TableView::indexFromDistance(float distance) const {
    if (cellCount_ == 0) return TableViewCell::INVALID_INDEX;
    // The last cell whose start lies at or before the distance.
    auto it = std::upper_bound(positions_.begin(), positions_.begin() + cellCount_, distance);
    // Distances before the start give the first cell, and those past the end give the last.
    if (it == positions_.begin()) return 0;
    return static_cast<unsigned>(std::min<std::size_t>(it - positions_.begin() - 1, cellCount_ - 1));
}

unsigned TableView::indexAtContainerPoint(const Vec2& point) const {
    if (cellCount_ == 0) return TableViewCell::INVALID_INDEX;
    const Size size = getContainerSize();
    float distance;
    if (!isVertical()) {
        if (point.y < 0 || point.y > size.height) return TableViewCell::INVALID_INDEX;
        distance = point.x;
    } else {
        if (point.x < 0 || point.x > size.width) return TableViewCell::INVALID_INDEX;
        distance = fillOrder_ == VerticalFillOrder::BOTTOM_UP ? point.y : size.height - point.y;
    }
    // The container can be taller than its cells in a short top-down list; points in that spare
    // space belong to no cell.
    if (distance < 0 || distance >= positions_.back()) return TableViewCell::INVALID_INDEX;
    return indexFromDistance(distance);
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    for (const auto& cell : cellsUsed_)
        if (cell->getIdx() == idx) return cell.get();
    return nullptr;
}

TableViewCell* TableView::dequeueCellWithIdentifier(const std::string& identifier) {
    for (auto it = cellsFreed_.begin(); it != cellsFreed_.end(); ++it) {
        if ((*it)->getIdentifier() != identifier) continue;
        TableViewCell* cell = it->get();
        // Kept alive for the data source until the end of the frame.
        cell->retain();
        cell->autorelease();
        cellsFreed_.erase(it);
        return cell;
    }
    return nullptr;
}

// Takes the cell that has waited longest, whatever its identifier.
TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_.empty()) return nullptr;
    TableViewCell* cell = cellsFreed_.front().get();
    // Retained before the erase, which drops the free list's own reference.
    cell->retain();
    cell->autorelease();
    cellsFreed_.erase(cellsFreed_.begin());
    return cell;
}

void TableView::moveCellOutOfSight(std::size_t usedIndex) {
    // This reference keeps the cell alive while it belongs to neither list.
    RefPtr<TableViewCell> cell = cellsUsed_[usedIndex];
    cellsUsed_.erase(cellsUsed_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
    if (cell.get() == touchedCell_) unhighlightTouchedCell();
    // Called before reset, so the delegate can still read the cell's index.
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell.get());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
    cellsFreed_.push_back(cell);
}

void TableView::placeCell(unsigned idx) {
    if (!dataSource_) return;
    RefPtr<TableViewCell> cell = dataSource_->tableCellAtIndex(this, idx);
    // A null cell leaves a gap; the next layout pass asks for that index again while it is in
    // view.
    if (!cell) return;
    // The data source may hand back a cell still waiting in the free list without dequeuing it.
    cellsFreed_.erase(std::remove(cellsFreed_.begin(), cellsFreed_.end(), cell), cellsFreed_.end());
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell.get());
    }
    // Inserting at the lower bound keeps cellsUsed_ ordered by index.
    auto at = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), idx,
                               [](const RefPtr<TableViewCell>& c, unsigned i) { return c->getIdx() < i; });
    cellsUsed_.insert(at, cell);
}

void TableView::layoutVisibleCells() {
    if (laying_ || !loaded_) return;
    // The data source may move the view while it builds cells; one pass at a time.
    laying_ = true;
    float start = visibleStartDistance();
    float length = isVertical() ? getViewSize().height : getViewSize().width;
    unsigned first = TableViewCell::INVALID_INDEX, last = TableViewCell::INVALID_INDEX;
    if (cellCount_ > 0 && start + length > 0 && start < positions_.back()) {
        // With positions 0, 40, 100, 150 and a view of length 60 starting at 40, first is 1 and
        // last is found from 99.999, also 1.
        first = indexFromDistance(std::max(0.f, start));
        // A cell that only touches the far edge is not in view.
        last = indexFromDistance(std::max(0.f, start + length - 0.001f));
    }
    // Runs backwards because moveCellOutOfSight erases from cellsUsed_. Cells are put aside before
    // new ones are placed, so the data source can reuse them in the same pass.
    for (std::size_t i = cellsUsed_.size(); i-- > 0;) {
        unsigned idx = cellsUsed_[i]->getIdx();
        if (first == TableViewCell::INVALID_INDEX || idx < first || idx > last || idx >= cellCount_)
            moveCellOutOfSight(i);
    }
    if (first != TableViewCell::INVALID_INDEX)
        for (unsigned idx = first; idx <= last; ++idx)
            if (!cellAtIndex(idx)) placeCell(idx);
    laying_ = false;
}

void TableView::updateCellAtIndex(unsigned idx) {
    if (idx >= cellCount_) return;
    for (std::size_t i = 0; i < cellsUsed_.size(); ++i) {
        if (cellsUsed_[i]->getIdx() != idx) continue;
        // Put aside first, so the data source can dequeue this very cell and refill it.
        moveCellOutOfSight(i);
        placeCell(idx);
        return;
    }
}

void TableView::contentOffsetChanged() {
    layoutVisibleCells();
    ScrollView::contentOffsetChanged();
}

void TableView::unhighlightTouchedCell() {
    TableViewCell* cell = touchedCell_;
    // Cleared before the callback, so a delegate that calls back into the table cannot trigger a
    // second unhighlight.
    touchedCell_ = nullptr;
    if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell);
}

bool TableView::ccTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::ccTouchBegan(touch, event)) return false;
    Vec2 point = getContainer()->convertToNodeSpace(touch->getLocation());
    unsigned idx = indexAtContainerPoint(point);
    // Stays null over a gap or empty space, yet the touch is still accepted for scrolling.
    touchedCell_ = idx == TableViewCell::INVALID_INDEX ? nullptr : cellAtIndex(idx);
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_);
    return true;
}

void TableView::ccTouchMoved(Touch* touch, Event* event) {
    ScrollView::ccTouchMoved(touch, event);
    // Dragging ends the tap for good: touchedCell_ stays null until another touch begins, even if
    // the finger returns.
    if (touchedCell_ && isTouchMoved()) unhighlightTouchedCell();
}

void TableView::ccTouchEnded(Touch* touch, Event* event) {
    // The delegate may close what holds the table.
    RefPtr<TableView> self(this);
    // Copied because unhighlightTouchedCell clears the member before the tap is reported.
    TableViewCell* cell = touchedCell_;
    if (cell && !isTouchMoved() && getViewRect().containsPoint(touch->getLocation())) {
        unhighlightTouchedCell();
        // Holds the cell through the callback, which may reload the table or drop the cell.
        RefPtr<TableViewCell> keep(cell);
        if (tableDelegate_) tableDelegate_->tableCellTouched(this, cell);
    } else {
        unhighlightTouchedCell();
    }
    ScrollView::ccTouchEnded(touch, event);
}

void TableView::ccTouchCancelled(Touch* touch, Event* event) {
    unhighlightTouchedCell();
    ScrollView::ccTouchCancelled(touch, event);
}

}  // namespace engine
