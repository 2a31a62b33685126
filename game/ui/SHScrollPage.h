// Horizontal pages one view wide. A drag moves the content with the finger (never more than an
// eighth of a page past either end); on release it snaps to the neighbouring page once it has
// been pulled a fifth of a page. Arrow buttons turn pages too.
#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/widgets/ScrollView.h"
#include "ui/SHIndicatorDelegate.h"

class SHScrollPage : public engine::ScrollView {
public:
    // Drags shorter than this (inches) do not move the content; short moves add up.
    static constexpr float DRAG_INCHES = 0.04375f;

    static SHScrollPage* create();
    static SHScrollPage* create(const engine::Size& viewSize, engine::Node* container);

    void addPage(engine::Node* layer);
    void removeAllPages();
    void gotoPage(int index, float duration);
    void clickLeft(engine::Ref* sender);
    void clickRight(engine::Ref* sender);
    void clickLeftWithoutScroll(engine::Ref* sender);
    void clickRightWithoutScroll(engine::Ref* sender);
    // Registers again as a targeted handler (priority -128, not swallowing).
    void registerAgain();

    int getCurrentPage() const { return currentPage_; }
    virtual SHIndicatorDelegate* getIndicatorDelegate() const { return indicatorDelegate_; }
    virtual void setIndicatorDelegate(SHIndicatorDelegate* delegate) { indicatorDelegate_ = delegate; }
    virtual bool getIsMoved() const { return isMoved_; }
    virtual int getPagesNumber() const { return static_cast<int>(pages_.size()); }
    virtual const std::vector<engine::RefPtr<engine::Node>>& getPagesArray() const { return pages_; }

    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    void adjustPosition();
    engine::Rect worldViewRect() const;

    SHIndicatorDelegate* indicatorDelegate_ = nullptr;
    bool isMoved_ = false;
    std::vector<engine::RefPtr<engine::Node>> pages_;
    engine::Vec2 touchStart_;
    engine::Vec2 lastTouch_;
    int currentPage_ = 0;
};
