/*
 * Builds a table row from sprites and labels and places them at fixed points. Creation runs init,
 * which makes the children, stacks them and lays them out once. A later size change runs the same
 * layout again, because the background is centred from the row's size.
 */
#include "dialogs/CNLiveCell.h"

#include "engine/core/RefPtr.h"

CNLiveCell* CNLiveCell::create() {
    return engine::createAutoreleased<CNLiveCell>([](CNLiveCell& c) { return c.init(); });
}

bool CNLiveCell::init() {
    if (!engine::TableViewCell::init()) return false;
    background_ = engine::Sprite::create("message/tiao1.png");
    avatarFrame_ = engine::Sprite::create("message/face1.png");
    avatar_ = SHUI::SHSpriteWeb::create("", "message/face2.png", "", false);
    if (avatar_) avatar_->setScale(0.8f);
    textLabel_ = engine::Label::create("", "Helvetica-Bold", 12, engine::Size(135, 40),
                                       engine::Label::HAlignment::LEFT, engine::Label::VAlignment::CENTER);
    heart_ = engine::Sprite::create("gongyong/xin.png");
    countLabel_ = engine::Label::create("x1", "Helvetica-Bold", 16, engine::Size(60, 30),
                                        engine::Label::HAlignment::CENTER, engine::Label::VAlignment::CENTER);
    checkBox_ = engine::Sprite::create("message/xiaokuang.png");
    checkMark_ = engine::Sprite::create("message/dui.png");
    int z = 0;
    // List order is drawing order. The z value grows even for a child that is null, so a missing
    // image doesn't shift the others: checkMark_ keeps 7 and stays above checkBox_ at 6.
    for (engine::Node* child : std::initializer_list<engine::Node*>{
             background_, avatarFrame_, avatar_, textLabel_, heart_, countLabel_, checkBox_, checkMark_}) {
        if (child) addChild(child, z);
        ++z;
    }
    layout();
    return true;
}

void CNLiveCell::layout() {
    const engine::Size& size = getContentSize();
    // Only the background follows the size: a 270 by 35 row puts it at (150, 17.5). The other
    // points are constants chosen for that row height.
    if (background_) background_->setPosition(size.width / 2 + 15, size.height / 2);
    if (avatarFrame_) avatarFrame_->setPosition(20, 18);
    if (avatar_) avatar_->setPosition(20, 17);
    if (textLabel_) textLabel_->setPosition(118, 16);
    if (heart_) heart_->setPosition(195, 16);
    if (countLabel_) countLabel_->setPosition(215, 16);
    if (checkBox_) checkBox_->setPosition(243, 16);
    if (checkMark_) checkMark_->setPosition(243, 16);
}

void CNLiveCell::setContentSize(const engine::Size& size) {
    engine::TableViewCell::setContentSize(size);
    layout();
}
