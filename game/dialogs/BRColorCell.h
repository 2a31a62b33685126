// A table cell with an optional background picture stretched over the whole cell.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/widgets/TableViewCell.h"

class BRColorCell : public engine::TableViewCell {
public:
    static BRColorCell* create();
    // The plain cell uses "jr/j_lan.png".
    bool init() override;
    virtual bool init(const std::string& image);
    // Empty removes the stretched picture; a new path replaces its texture.
    void setBackground(const std::string& path);
    // Centres the pictures and stretches the background picture over the content size.
    void layout();
    void setContentSize(const engine::Size& size) override;

    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getBackgroundImage() const { return backgroundImage_; }
    const std::string& getBackgroundPath() const { return backgroundPath_; }

protected:
    engine::Sprite* background_ = nullptr;
    engine::Sprite* backgroundImage_ = nullptr;
    std::string backgroundPath_;
};
