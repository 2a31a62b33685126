// A row of dots, one per page, the current one highlighted. Invisible with a single page.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "ui/SHIndicatorDelegate.h"

class SHIndicator : public engine::Node, public SHIndicatorDelegate {
public:
    static SHIndicator* create(const std::string& normalImage, const std::string& highlightImage,
                               int totalPages, int currentPage, float space);

    void gotoPage(int page) override;
    virtual bool init(const std::string& normalImage, const std::string& highlightImage, int totalPages,
                      int currentPage, float space);
    virtual int getCurrentPage() const { return currentPage_; }
    // Changes the dots only when the page differs.
    virtual void setCurrentPage(int page);
    virtual int getTotalPages() const { return totalPages_; }

protected:
    using engine::Node::init;

private:
    std::string normalImage_;
    std::string highlightImage_;
    int currentPage_ = 0;
    int totalPages_ = 0;
};
