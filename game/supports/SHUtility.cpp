#include "supports/SHUtility.h"

#include <algorithm>

#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

namespace SHSupports {

namespace {

engine::Size windowSize() {
    return engine::Director::getInstance()->getWinSize();
}

// An empty size cannot be scaled to anything: it keeps scale 1 rather than an infinite one.
bool isEmpty(const engine::Size& size) {
    return !(size.width > 0) || !(size.height > 0);
}

}  // namespace

float SHUtility::calculateFitScaleTimes(const engine::Size& size) {
    return calculateFitScaleTimes(size, windowSize());
}

float SHUtility::calculateFitScaleTimes(const engine::Size& size, const engine::Size& window) {
    if (isEmpty(size)) return 1;
    return std::min(window.width / size.width, window.height / size.height);
}

float SHUtility::calculateFillScaleTimes(const engine::Size& size) {
    return calculateFillScaleTimes(size, windowSize());
}

float SHUtility::calculateFillScaleTimes(const engine::Size& size, const engine::Size& window) {
    if (isEmpty(size)) return 1;
    return std::max(window.width / size.width, window.height / size.height);
}

void SHUtility::scaleLayerToCenter(engine::Node* layer, const engine::Size& designSize) {
    scaleLayerToCenter(layer, designSize, windowSize());
}

void SHUtility::scaleLayerToCenter(engine::Node* layer, const engine::Size& designSize,
                                   const engine::Size& window) {
    if (!layer) return;
    const float scale = calculateFitScaleTimes(designSize, window);
    layer->setScale(scale);
    layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The layer becomes as big as the design it holds and is scaled about its centre, which goes
    // to the window's centre: the design ends up centred and whole whatever the window's shape.
    // (Scaled about its centre, a window-sized layer placed at ((W - s w) / 2, (H - s h) / 2)
    // would move by (1 - s) times half the window and be cut on one side.)
    if (designSize.width > 0 && designSize.height > 0) layer->setContentSize(designSize);
    const engine::Size& content = layer->getContentSize();
    if (layer->isIgnoreAnchorPointForPosition())
        layer->setPosition((window.width - content.width) / 2, (window.height - content.height) / 2);
    else
        layer->setPosition(window.width / 2, window.height / 2);
}

float SHUtility::scaleFit(const engine::Size& from, const engine::Size& to) {
    if (isEmpty(from)) return 1;
    const float a = to.width / from.width;
    const float b = to.height / from.height;
    if (a < 1 && b < 1) return std::max(a, b);
    return std::min(a, b);
}

}  // namespace SHSupports
