// The root of a tree the Director runs: as large as the design area, positioned by its corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // True for scenes that only lead over to another one (the dialog queue waits for them).
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
