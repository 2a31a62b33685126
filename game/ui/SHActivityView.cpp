/*
 * Builds the busy view in its dimming or transparent form and keeps it moving with an action on
 * the spinner and a half-second timer for the dots. The opacity drives the children's visibility,
 * and that visibility in turn decides whether the back key may remove the view.
 */
#include "ui/SHActivityView.h"

#include <cstdio>

#include "engine/core/RefPtr.h"
#include "supports/BRUtility.h"

int SHActivityView::dotsCount = 0;

SHActivityView* SHActivityView::create(bool modal, const std::string& text) {
    return engine::createAutoreleased<SHActivityView>(
        [&](SHActivityView& v) { return v.initView(modal, text); });
}

bool SHActivityView::initView(bool modal, const std::string& text) {
    if (modal) {
        if (!SHPopLayerColorBase::init()) return false;
        setHandlerPriority(-128);
    } else {
        if (!SHPopLayerColorBase::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
        setHandlerPriority(0);
    }
    engine::Size size = getContentSize();
    engine::Vec2 centre(size.width / 2, size.height / 2);

    spinner_ = engine::Sprite::create("gt_zr12.png");
    // A missing picture falls back to an empty sprite, so isShown can still read the view's state
    // from it.
    if (!spinner_) spinner_ = engine::Sprite::create();
    spinner_->setPosition(centre);
    addChild(spinner_, 1);
    spinner_->runAction(BRUtility::activityAction());

    caption_ = engine::Label::create(text, "Helvetica-Bold", 18);
    caption_->setPosition(centre.x, centre.y - 40);
    addChild(caption_, 1);
    dots_ = engine::Label::create("", "Helvetica-Bold", 18);
    // Anchored at its left edge and set at the caption's right edge, the label grows rightwards
    // and the caption stays put.
    dots_->setAnchorPoint(engine::Vec2(0, 0.5f));
    dots_->setPosition(caption_->getPositionX() + caption_->getContentSize().width / 2,
                       caption_->getPositionY());
    addChild(dots_, 1);
    if (!text.empty()) schedule(&SHActivityView::dotsAnimation, 0.5f);
    setKeypadEnabled(true);
    return true;
}

void SHActivityView::setOpacity(std::uint8_t opacity) {
    SHPopLayerColorBase::setOpacity(opacity);
    bool shown = opacity != 0;
    // The null checks let this run before initView has made the children.
    if (spinner_) spinner_->setVisible(shown);
    if (caption_) caption_->setVisible(shown);
    if (dots_) dots_->setVisible(shown);
}

void SHActivityView::dotsAnimation(float) {
    static const char* const texts[] = {"", " .", " . .", " . . ."};
    // The counter is public and shared by the views, so it is brought back into range before it
    // indexes the four texts.
    if (dotsCount < 0 || dotsCount > 3) dotsCount = 0;
    dots_->setString(texts[dotsCount]);
    dotsCount = dotsCount == 3 ? 0 : dotsCount + 1;
}

void SHActivityView::keyBackClicked() {
    if (isShown()) removeFromParentAndCleanup(true);
}
