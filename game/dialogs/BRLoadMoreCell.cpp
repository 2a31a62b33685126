/*
 * Turns a table cell into one button that asks a delegate for more, and swaps that button for an
 * animated sprite while waiting. A tap runs loadMoreAction(), which calls the delegate at once or,
 * with a delay set, shows the spinner first and calls it when the delay is over. startActivity()
 * and stopActivity() switch between the two looks, and a non-null activity_ means the spinner is
 * shown.
 */
#include "dialogs/BRLoadMoreCell.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/widgets/Scale9Sprite.h"
#include "supports/BRUtility.h"

BRLoadMoreCell* BRLoadMoreCell::create(const std::string& title) {
    return create(title, "jr/j_more3.png", "jr/j_more4.png");
}

BRLoadMoreCell* BRLoadMoreCell::create(const std::string& title, const std::string& image,
                                       const std::string& selectedImage) {
    return engine::createAutoreleased<BRLoadMoreCell>(
        [&](BRLoadMoreCell& c) { return c.init(title, image, selectedImage); });
}

bool BRLoadMoreCell::init(const std::string& title, const std::string& image,
                          const std::string& selectedImage) {
    if (!BRColorCell::init(image)) return false;
    // This sprite shows the same picture as the button, so it stays hidden until startActivity()
    // hides the button and needs it as backdrop and as measure for the spinner.
    if (background_) background_->setVisible(false);
    title_ = title;
    engine::Scale9Sprite* normal = engine::Scale9Sprite::create(image);
    if (!normal) return false;
    // The caption is half as high as the button picture but at least 8: a height of 40 gives 20, a
    // height of 10 gives 8.
    float fontSize = std::max(8.0f, normal->getContentSize().height / 2);
    engine::Label* label = engine::Label::create(title, "Helvetica-Bold", fontSize);
    button_ = engine::ControlButton::create(label, normal);
    if (!button_) return false;
    if (!selectedImage.empty()) {
        if (engine::Scale9Sprite* selected = engine::Scale9Sprite::create(selectedImage)) {
            button_->setBackgroundSpriteForState(selected, engine::ControlButton::State::HIGHLIGHTED);
        }
    }
    button_->setAdjustBackgroundImage(false);
    button_->setTouchPriority(-128);
    button_->addTargetWithActionForControlEvents([this](engine::Ref*, unsigned) { loadMoreAction(); },
                                                 engine::ControlButton::TOUCH_UP_INSIDE);
    addChild(button_, 1);
    layout();
    return true;
}

void BRLoadMoreCell::setContentSize(const engine::Size& size) {
    BRColorCell::setContentSize(size);
    // The base call has already moved background_ to the new centre, which the spinner copies
    // below. The null checks let a size be set before init() has made the button.
    if (button_) button_->setPosition(size.width / 2, size.height / 2);
    if (activity_ && background_) activity_->setPosition(background_->getPosition());
}

void BRLoadMoreCell::setTitle(const std::string& title) {
    if (title == title_ || !button_) return;
    title_ = title;
    // Titles are kept per state, so all four are changed; otherwise a pressed or disabled button
    // could still show the old caption.
    for (auto state : {engine::ControlButton::State::NORMAL, engine::ControlButton::State::HIGHLIGHTED,
                       engine::ControlButton::State::DISABLED, engine::ControlButton::State::SELECTED}) {
        button_->setTitleForState(title, state);
    }
}

void BRLoadMoreCell::loadMoreAction() {
    engine::AudioEngine::getInstance()->playEffect("anniujihuo2.wav");
    if (delayTime_ != 0) {
        startActivity();
        runAction(engine::Sequence::create(engine::DelayTime::create(delayTime_),
                                           engine::CallFunc::create([this] {
                                               if (delegate_) delegate_->loadMore(this);
                                               stopActivity();
                                           }),
                                           nullptr));
        return;
    }
    if (delegate_) delegate_->loadMore(this);
}

void BRLoadMoreCell::startActivity() {
    // A second start does nothing, so a delayed tap and setIsAnimating() cannot stack two
    // spinners.
    if (activity_) return;
    if (background_) background_->setVisible(true);
    if (button_) button_->setVisible(false);
    activity_ = engine::Sprite::create("gt_zr12.png");
    if (!activity_) return;
    activity_->runAction(BRUtility::activityAction());
    if (background_) {
        activity_->setPosition(background_->getPosition());
        const engine::Size& area = background_->getContentSize();
        const engine::Size& spin = activity_->getContentSize();
        if (spin.width > 0 && spin.height > 0) {
            // The smaller ratio makes the spinner fit both ways, and the cap of 1 keeps it from
            // being enlarged: 60x60 in an area of 200x30 gives 0.5.
            float fit = std::min(area.width / spin.width, area.height / spin.height);
            activity_->setScale(std::min(1.0f, fit));
        }
    }
    addChild(activity_, 2);
}

void BRLoadMoreCell::stopActivity() {
    if (background_) background_->setVisible(false);
    if (button_) button_->setVisible(true);
    if (activity_) activity_->removeFromParentAndCleanup(true);
    // Clearing the pointer lets the next startActivity() build a new spinner.
    activity_ = nullptr;
}

void BRLoadMoreCell::setIsAnimating(bool animating) {
    if (animating == isAnimating_) return;
    isAnimating_ = animating;
    if (animating) {
        startActivity();
    } else {
        stopActivity();
    }
}

void BRLoadMoreCell::onEnter() {
    BRColorCell::onEnter();
    // onExit() removes the spinner but leaves isAnimating_ alone, so a cell that returns to the
    // scene while still animating gets its spinner back here.
    if (isAnimating_) startActivity();
}

void BRLoadMoreCell::onExit() {
    stopActivity();
    BRColorCell::onExit();
}
