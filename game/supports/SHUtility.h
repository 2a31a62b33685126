// Fitting a layer designed for a fixed size (480 x 320 points) into the window. The window size is
// the director's, in points; the overloads taking it explicitly serve callers that already have it.
#pragma once

#include "engine/core/Size.h"

namespace engine {
class Node;
}

namespace SHSupports {

class SHUtility {
public:
    // The largest scale at which `size` fits the window: min(W / w, H / h).
    static float calculateFitScaleTimes(const engine::Size& size);
    static float calculateFitScaleTimes(const engine::Size& size, const engine::Size& window);
    // The smallest scale at which `size` covers the window: max(W / w, H / h).
    static float calculateFillScaleTimes(const engine::Size& size);
    static float calculateFillScaleTimes(const engine::Size& size, const engine::Size& window);

    // Scales the layer to fit and centres it whole: scale s, anchor (0.5, 0.5), content size the design
    // size, its centre at the window's centre (a layer placed by its lower-left corner goes to
    // ((W - w) / 2, (H - h) / 2)).
    static void scaleLayerToCenter(engine::Node* layer, const engine::Size& designSize);
    static void scaleLayerToCenter(engine::Node* layer, const engine::Size& designSize,
                                   const engine::Size& window);

    // The factor that brings `from` to `to`: when `from` is larger both ways, the gentler shrink
    // (the larger ratio), otherwise the smaller ratio.
    static float scaleFit(const engine::Size& from, const engine::Size& to);
};

}  // namespace SHSupports
