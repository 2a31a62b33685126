// The carousel's dots: the same row as SHIndicator, heard through the carousel's delegate.
#pragma once

#include "ui/SHIndicator.h"

class SHIndicatorScale : public SHIndicator, public SHScaleIndicatorDelegate {
public:
    static SHIndicatorScale* create(const std::string& normalImage, const std::string& highlightImage,
                                    int totalPages, int currentPage, float space);

    void gotoPage(int page) override { SHIndicator::gotoPage(page); }
};
