/*
 * Forwards the scale sums to SHUtility, and adds two steps of its own: standing a scaled layer on
 * the window's bottom edge and finding a touch in a node's space. The shorter placement overload
 * only supplies the director's window size to the longer one.
 */
#include "supports/SHUtilities.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Node.h"
#include "supports/SHUtility.h"

float SHUtilities::calculateFitScaleTimes(const engine::Size& size) {
    return SHSupports::SHUtility::calculateFitScaleTimes(size);
}

float SHUtilities::calculateFillScaleTimes(const engine::Size& size) {
    return SHSupports::SHUtility::calculateFillScaleTimes(size);
}

void SHUtilities::scaleLayerToMiddleBottom(engine::Node* layer, const engine::Size& designSize) {
    scaleLayerToMiddleBottom(layer, designSize, engine::Director::getInstance()->getWinSize());
}

void SHUtilities::scaleLayerToMiddleBottom(engine::Node* layer, const engine::Size& designSize,
                                           const engine::Size& window) {
    if (!layer) return;
    const float scale = SHSupports::SHUtility::calculateFitScaleTimes(designSize, window);
    layer->setAnchorPoint(engine::Vec2::ZERO);
    layer->setScale(scale);
    // With the anchor at (0, 0) this is the lower-left corner: a 480 x 320 design in a 960 x 320
    // window gets scale 1 and x = 480 - 240 = 240.
    layer->setPosition(window.width / 2 - scale * designSize.width / 2, 0);
}

engine::Vec2 SHUtilities::getLocationByTouchesInNode(const std::vector<engine::Touch*>& touches,
                                                     const engine::Node* node) {
    // Touch locations already are world points (design points, origin lower left).
    for (const engine::Touch* touch : touches) {
        // Null entries are passed over, so the first real touch decides.
        if (!touch) continue;
        return node ? node->convertToNodeSpace(touch->getLocation()) : engine::Vec2::ZERO;
    }
    return engine::Vec2::ZERO;
}
