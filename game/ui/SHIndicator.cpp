/*
 * Lays out one sprite per page in a row and marks the current page by swapping textures. Each
 * dot's page index is its tag, which is how both init and gotoPage find the one to highlight.
 */
#include "ui/SHIndicator.h"

#include "engine/io/TextureCache.h"
#include "engine/scene/Sprite.h"

SHIndicator* SHIndicator::create(const std::string& normalImage, const std::string& highlightImage,
                                 int totalPages, int currentPage, float space) {
    return engine::createAutoreleased<SHIndicator>(
        [&](SHIndicator& i) { return i.init(normalImage, highlightImage, totalPages, currentPage, space); });
}

bool SHIndicator::init(const std::string& normalImage, const std::string& highlightImage, int totalPages,
                       int currentPage, float space) {
    if (!engine::Node::init()) return false;
    normalImage_ = normalImage;
    highlightImage_ = highlightImage;
    totalPages_ = totalPages;
    currentPage_ = currentPage;
    setVisible(totalPages > 1);
    float w = 0, h = 0;
    for (int i = 0; i < totalPages; ++i) {
        engine::Sprite* dot = engine::Sprite::create(normalImage);
        if (!dot) continue;
        w = dot->getContentSize().width;
        h = dot->getContentSize().height;
        // Positions are dot centres: with width 10 and space 5 they fall at 5, 20 and 35.
        dot->setPosition(static_cast<float>(i) * (space + w) + w / 2, h / 2);
        addChild(dot, 0, i);
    }
    // A page without a dot finds no child, and the row then has no highlight.
    if (auto* current = dynamic_cast<engine::Sprite*>(getChildByTag(currentPage))) {
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(highlightImage)) {
            current->setTexture(texture);
        }
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    float pages = static_cast<float>(totalPages);
    // There is one gap fewer than dots: three dots of width 10 with space 5 make 3 * 10 + 2 * 5 =
    // 40. Without pages the width is 0, not the negative gap.
    setContentSize(engine::Size(totalPages > 0 ? pages * w + (pages - 1) * space : 0, h));
    return true;
}

void SHIndicator::gotoPage(int page) {
    currentPage_ = page;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* normal = cache->addImage(normalImage_);
    // Every dot is reset first, so the previously highlighted one need not be known.
    for (engine::Node* child : getChildren()) {
        if (auto* dot = dynamic_cast<engine::Sprite*>(child); dot && normal) dot->setTexture(normal);
    }
    if (auto* dot = dynamic_cast<engine::Sprite*>(getChildByTag(page))) {
        if (engine::Texture2D* highlight = cache->addImage(highlightImage_)) dot->setTexture(highlight);
    }
}

void SHIndicator::setCurrentPage(int page) {
    // The guard is here only; gotoPage called directly reapplies the textures even for the same
    // page.
    if (page != currentPage_) gotoPage(page);
}
