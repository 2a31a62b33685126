// Layout and touch helpers of the level screens: fitting a 480 x 320 point layer to the window
// along the bottom edge, and where a touch lands in a node.
#pragma once

#include <vector>

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class SHUtilities {
public:
    // min(W / w, H / h) and max(W / w, H / h) with the director's window size.
    static float calculateFitScaleTimes(const engine::Size& size);
    static float calculateFillScaleTimes(const engine::Size& size);

    // Scales the layer to fit and puts it at the middle of the bottom edge: anchor (0, 0),
    // position (W / 2 - s w / 2, 0).
    static void scaleLayerToMiddleBottom(engine::Node* layer, const engine::Size& designSize);
    static void scaleLayerToMiddleBottom(engine::Node* layer, const engine::Size& designSize,
                                         const engine::Size& window);

    // Where one of the touches (the first) lies in `node`'s space; (0, 0) without touches or node.
    static engine::Vec2 getLocationByTouchesInNode(const std::vector<engine::Touch*>& touches,
                                                   const engine::Node* node);
};
