/*
 * Builds the carousel's dots with the init inherited from SHIndicator, so layout and highlighting
 * stay the same for both types.
 */
#include "ui/SHIndicatorScale.h"

#include "engine/core/RefPtr.h"

SHIndicatorScale* SHIndicatorScale::create(const std::string& normalImage, const std::string& highlightImage,
                                           int totalPages, int currentPage, float space) {
    return engine::createAutoreleased<SHIndicatorScale>([&](SHIndicatorScale& i) {
        return i.init(normalImage, highlightImage, totalPages, currentPage, space);
    });
}
