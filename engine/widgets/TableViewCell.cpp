/*
 * Creates autoreleased cells anchored at their lower-left corner, the corner TableView's placeCell
 * positions them by.
 */
#include "engine/widgets/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    return createAutoreleased<TableViewCell>([](TableViewCell& c) { return c.init(); });
}

bool TableViewCell::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

}  // namespace engine
