// Told the new page after every page change of a paging view.
#pragma once

class SHIndicatorDelegate {
public:
    virtual ~SHIndicatorDelegate() = default;
    virtual void gotoPage(int page) = 0;
};

class SHScaleIndicatorDelegate {
public:
    virtual ~SHScaleIndicatorDelegate() = default;
    virtual void gotoPage(int page) = 0;
};
