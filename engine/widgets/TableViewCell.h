// One row (or column) of a TableView. The table positions it, remembers its index and keeps it for
// reuse when it scrolls out of view; the identifier tells kinds of cells apart for reuse.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr unsigned INVALID_INDEX = 0xFFFFFFFFu;

    static TableViewCell* create();
    bool init() override;

    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    // Back to "no index" (when the cell is put aside for reuse).
    virtual void reset() { idx_ = INVALID_INDEX; }

    void setIdentifier(const std::string& identifier) { identifier_ = identifier; }
    const std::string& getIdentifier() const { return identifier_; }

private:
    unsigned idx_ = INVALID_INDEX;
    std::string identifier_;
};

}  // namespace engine
