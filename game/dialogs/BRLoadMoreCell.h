// A table row that is one big button ("More", "Invite friends"); it can show a spinner while
// what it asked for is on its way.
#pragma once

#include <string>

#include "dialogs/BRColorCell.h"
#include "engine/widgets/ControlButton.h"

class BRLoadMoreCell;

class BRLoadMoreCellDelegate {
public:
    virtual ~BRLoadMoreCellDelegate() = default;
    virtual void loadMore(BRLoadMoreCell* cell) = 0;
};

class BRLoadMoreCell : public BRColorCell {
public:
    static BRLoadMoreCell* create(const std::string& title);
    static BRLoadMoreCell* create(const std::string& title, const std::string& image,
                                  const std::string& selectedImage);
    bool init(const std::string& title, const std::string& image, const std::string& selectedImage);

    void setTitle(const std::string& title);
    void startActivity();
    void stopActivity();
    void setIsAnimating(bool animating);
    bool getIsAnimating() const { return isAnimating_; }
    float getDelayTime() const { return delayTime_; }
    void setDelayTime(float delay) { delayTime_ = delay; }
    BRLoadMoreCellDelegate* getDelegate() const { return delegate_; }
    void setDelegate(BRLoadMoreCellDelegate* delegate) { delegate_ = delegate; }
    engine::ControlButton* getButton() const { return button_; }
    bool hasActivity() const { return activity_ != nullptr; }

    void onEnter() override;
    void onExit() override;
    void setContentSize(const engine::Size& size) override;
    // What a tap on the button does.
    void loadMoreAction();

private:
    using BRColorCell::init;

    float delayTime_ = 0;
    BRLoadMoreCellDelegate* delegate_ = nullptr;
    bool isAnimating_ = false;
    std::string title_;
    engine::ControlButton* button_ = nullptr;
    engine::Sprite* activity_ = nullptr;
};
