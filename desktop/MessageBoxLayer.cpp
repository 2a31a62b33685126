/*
 * Builds the box as a dimming layer with its panel, labels and button as children, centred in the
 * window, and closes it through its own touch handlers. A touch's start records whether it was on
 * OK, and its end closes the box only if both were. Closing removes the layer from its parent, so
 * the handlers must stay valid after the box has left the scene.
 */
#include "desktop/MessageBoxLayer.h"

#include "desktop/PictureCanvas.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Scale9Sprite.h"

namespace desktop {

using engine::Color4B;
using engine::Vec2;

namespace {

const char* const FONT = "Helvetica-Bold";
constexpr float PANEL_W = 300, PANEL_H = 170;
constexpr float OK_W = 90, OK_H = 32;

// The face is inset 3 pixels with a radius smaller by 3, which leaves a rim of even width round
// the corners.
engine::Texture2D* panelPicture(const Color4B& rim, const Color4B& face) {
    PictureCanvas c(48, 48);
    c.roundedRect(0, 0, 48, 48, 14, rim);
    c.roundedRect(3, 3, 42, 42, 11, face);
    return c.toTexture();
}

}  // namespace

MessageBoxLayer* MessageBoxLayer::create(const std::string& title, const std::string& text) {
    return engine::createAutoreleased<MessageBoxLayer>(
        [&](MessageBoxLayer& m) { return m.initWithText(title, text); });
}

MessageBoxLayer* MessageBoxLayer::showInRunningScene(const std::string& title, const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    MessageBoxLayer* box = create(title, text);
    if (box) scene->addChild(box, Z_ORDER);
    return box;
}

bool MessageBoxLayer::initWithText(const std::string& title, const std::string& text) {
    // Black at alpha 120 of 255 darkens the scene by about 47 percent.
    if (!initWithColor(Color4B(0, 0, 0, 120))) return false;
    setName("MessageBox");
    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    engine::Size win = engine::Director::getInstance()->getWinSize();
    Vec2 centre(win.width / 2, win.height / 2);
    // Keeps 16 pixels at each side of the 48-pixel picture out of the stretched middle, enough for
    // the 14-pixel corner radius.
    const engine::Rect insets(16, 16, 16, 16);
    if (auto* panel = engine::Scale9Sprite::createWithTexture(
            panelPicture(Color4B(60, 40, 20, 255), Color4B(250, 240, 220, 255)), insets)) {
        panel->setPreferredSize(engine::Size(PANEL_W, PANEL_H));
        panel->setPosition(centre);
        addChild(panel);
    }
    if (auto* t =
            engine::Label::create(title, FONT, 17, engine::Size(PANEL_W - 30, 24),
                                  engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER)) {
        t->setColor(engine::Color3B(110, 50, 10));
        // Measured from the panel's centre, the title sits at 85 - 26 = 59, the text at 4 and OK
        // at -85 + 28 = -57. With heights 24, 78 and 32 they cover 47 to 71, -35 to 43 and -73 to
        // -41, so they neither overlap nor leave the panel.
        t->setPosition(centre + Vec2(0, PANEL_H / 2 - 26));
        addChild(t);
    }
    if (auto* body =
            engine::Label::create(text, FONT, 13, engine::Size(PANEL_W - 36, 78),
                                  engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER)) {
        body->setColor(engine::Color3B(50, 40, 30));
        body->setPosition(centre + Vec2(0, 4));
        addChild(body);
    }
    if (auto* ok = engine::Scale9Sprite::createWithTexture(
            panelPicture(Color4B(150, 70, 14, 255), Color4B(252, 160, 50, 255)), insets)) {
        ok->setPreferredSize(engine::Size(OK_W, OK_H));
        ok->setPosition(centre + Vec2(0, -PANEL_H / 2 + 28));
        if (auto* label = engine::Label::create("OK", FONT, 15)) {
            label->setColor(engine::Color3B(70, 30, 6));
            label->setPosition(Vec2(OK_W / 2, OK_H / 2));
            ok->addChild(label);
        }
        addChild(ok);
        ok_ = ok;
    }
    return true;
}

Vec2 MessageBoxLayer::okButtonPosition() const {
    return ok_ ? ok_->convertToWorldSpaceAR(Vec2::ZERO) : Vec2::ZERO;
}

bool MessageBoxLayer::isOnOk(const engine::Touch* touch) const {
    // Without a button a tap anywhere counts as OK, so the box can still be dismissed.
    if (!ok_) return true;
    // In the button's own coordinates the test is a plain range check against its size, edges
    // included.
    Vec2 p = ok_->convertToNodeSpace(touch->getLocation());
    const engine::Size& s = ok_->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool MessageBoxLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
    // Every touch is the box's while it shows; only a tap on OK closes it.
    pressedOk_ = isOnOk(touch);
    return true;
}

// Sliding off OK before release cancels the tap, and sliding onto it from elsewhere does nothing.
void MessageBoxLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
    if (pressedOk_ && isOnOk(touch)) close();
    // Written after close, so it relies on the object outliving its removal.
    pressedOk_ = false;
}

void MessageBoxLayer::close() {
    // A box already removed is left alone, so a second close does nothing.
    if (!getParent()) return;
    // Closing from inside its own touch handler: kept alive until the frame ends.
    retain();
    // Balances the retain, which has to come before the removal because the parent may hold the
    // last reference.
    autorelease();
    removeFromParentAndCleanup(true);
}

}  // namespace desktop
