// The full-screen busy indicator: a spinning picture, a caption and animated dots. A modal view
// dims the scene and swallows every touch; a non-modal one is transparent at priority 0. The back
// key takes a shown view away: a player who will not wait for a slow server gets the screen below
// back (whose answer may still come); a hidden view, which only holds touches during an animation,
// stays.
#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/SHPopLayerColorBase.h"

class SHActivityView : public SHUI::SHPopLayerColorBase {
public:
    static SHActivityView* create(bool modal, const std::string& text);

    // The spinner and both labels are visible exactly when the opacity is not 0.
    void setOpacity(std::uint8_t opacity) override;
    void dotsAnimation(float dt);
    void keyBackClicked() override;
    // The spinner and caption are on screen.
    bool isShown() const { return spinner_ && spinner_->isVisible(); }

    // Shared by every view, 0..3.
    static int dotsCount;

    engine::Label* getCaption() const { return caption_; }
    engine::Label* getDots() const { return dots_; }

private:
    bool initView(bool modal, const std::string& text);

    engine::Sprite* spinner_ = nullptr;
    engine::Label* caption_ = nullptr;
    engine::Label* dots_ = nullptr;
};
