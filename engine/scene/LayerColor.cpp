/*
 * Fills a layer's content rectangle with a single colour, drawn as two triangles. The colour is
 * kept as the node's colour and opacity, so draw uses the displayed values and not a copy of its
 * own. The plain init gives transparent black, which draws nothing until the opacity is raised.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>([](LayerColor& l) { return l.init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>([&](LayerColor& l) { return l.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(
        [&](LayerColor& l) { return l.initWithColor(color, width, height); });
}

bool LayerColor::init() {
    return LayerColor::initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    // The qualified name bypasses virtual dispatch, so a subclass's override of the three-argument
    // form is not called from here.
    return LayerColor::initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window's size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    std::uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    Color3B c = getDisplayedColor();
    DrawColor color{c.r, c.g, c.b, alpha};
    const Size& s = getContentSize();
    Vec2 p[4] = {world.apply(Vec2(0, 0)), world.apply(Vec2(s.width, 0)), world.apply(Vec2(0, s.height)),
                 world.apply(Vec2(s.width, s.height))};
    DrawVertex v[6];
    // Corners are 0 lower left, 1 lower right, 2 upper left, 3 upper right. Triangles 0-1-2 and
    // 1-3-2 share the diagonal 1-2 and run the same way round.
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) {
        v[i].x = p[order[i]].x;
        v[i].y = p[order[i]].y;
        v[i].color = color;
    }
    renderer.drawTriangles(nullptr, v, 6, BlendFunc::alpha());
}

}  // namespace engine
