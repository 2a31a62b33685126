// A carousel: the current page large in the middle, its neighbours smaller and closer. Pages move
// with the arrow buttons; drags are the scroll view's own and never snap.
#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/widgets/ScrollView.h"
#include "ui/SHIndicatorDelegate.h"

class SHScrollPageScale : public engine::ScrollView {
public:
    static SHScrollPageScale* create();
    static SHScrollPageScale* create(const engine::Size& viewSize, engine::Node* container);

    // Pages enter at the small scale and no page is selected by adding. Call gotoPage after the
    // last addPage to lay out the row.
    void addPage(engine::Node* layer, const engine::Size& pageSize);
    void removeAllPages();
    void gotoPage(int index, float duration);
    // Places the pages for the current index without animation, so it can also be used to apply
    // changed scales.
    void setElementPosition();
    void moveActionFirst(float duration);
    void moveActionNext(float duration);
    void moveActionPrev(float duration);
    void clickLeft(engine::Ref* sender);
    void clickRight(engine::Ref* sender);
    void clickLeftWithoutScroll(engine::Ref* sender);
    void clickRightWithoutScroll(engine::Ref* sender);

    int getCurrentPage() const { return currentPage_; }
    virtual SHScaleIndicatorDelegate* getIndicatorDelegate() const { return indicatorDelegate_; }
    virtual void setIndicatorDelegate(SHScaleIndicatorDelegate* delegate) { indicatorDelegate_ = delegate; }
    virtual bool getIsMoved() const { return isMoved_; }
    virtual int getPagesNumber() const { return static_cast<int>(pages_.size()); }
    virtual const std::vector<engine::RefPtr<engine::Node>>& getPagesArray() const { return pages_; }
    virtual float getBigScale() const { return bigScale_; }
    // Only stores the value; pages on screen keep their scale until the next layout or move. The
    // same holds for setSmallScale.
    virtual void setBigScale(float scale) { bigScale_ = scale; }
    virtual float getSmallScale() const { return smallScale_; }
    virtual void setSmallScale(float scale) { smallScale_ = scale; }

private:
    // The x position for a page relative to currentPage_, cut to a whole number.
    float targetX(int page) const;
    void moveOne(int page, float duration);

    // A plain pointer that is not owned: the delegate must outlive this object or be reset to
    // null, which turns notifications off.
    SHScaleIndicatorDelegate* indicatorDelegate_ = nullptr;
    bool isMoved_ = false;
    std::vector<engine::RefPtr<engine::Node>> pages_;
    // Stays -1 until the first gotoPage, which then takes the moveActionFirst branch unless its
    // duration is near zero.
    int currentPage_ = -1;
    float bigScale_ = 0.8f;
    float smallScale_ = 0.6f;
};
