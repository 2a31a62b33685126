/*
 * Shows predicted weapon paths as rows of dots. Each call to follow() computes the paths anew from
 * the role's position and the aim target, sets the guide's visibility and has layDots() place the
 * sprites. The sprites form a pool that dot() extends on demand; shown_ counts how many of them
 * are in use.
 */
#include "CNAimGuide.h"

#include "CNPlaceholder.h"
#include "CNRole.h"
#include "CNLevelHost.h"
#include "engine/core/RefPtr.h"
#include "engine/io/UserDefault.h"

bool CNAimGuide::isEnabled() {
    return engine::UserDefault::getInstance()->getBoolForKey(kSettingKey, false);
}

CNAimGuide* CNAimGuide::create() {
    return engine::createAutoreleased<CNAimGuide>([](CNAimGuide& guide) {
        guide.setVisible(false);
        return true;
    });
}

void CNAimGuide::follow(const CNLevelHost& level, const CNRole& role, bool aiming) {
    paths_.clear();
    if (aiming && level.getWorld() && level.hasWeaponLeft()) {
        const engine::Vec2 from = role.getPosition();
        paths_ = CNAimCast::weapon(*level.getWorld(), level.nextWeaponKind(), from,
                                   level.getAimTarget() - from, role.getFlags(), CNLevelHost::kStep);
    }
    setVisible(!paths_.empty());
    layDots();
}

engine::Sprite* CNAimGuide::dot(std::size_t index) {
    while (dots_.size() <= index) {
        engine::Sprite* made = CNPlaceholder::createSprite("scene/aimdot.png", engine::Size(6, 6));
        if (!made) return nullptr;
        addChild(made);
        dots_.push_back(made);
    }
    return dots_[index];
}

void CNAimGuide::layDots() {
    shown_ = 0;
    for (const CNAimCast::Path& path : paths_) {
        // The first dot a spacing out from the hand, then one every spacing; the last where the
        // weapon touches, so the end of the path is exact.
        float carried = kDotSpacing;
        // Spacing carries over from one segment to the next. With segments 4 long, the first
        // leaves 10 - 4 = 6 and the second 2, so the first dot lies 2 into the third, 10 from the
        // hand.
        for (std::size_t i = 1; i < path.points.size() && shown_ < kMaxDots; ++i) {
            const engine::Vec2 a = path.points[i - 1], b = path.points[i];
            const float length = a.distance(b);
            float at = carried;
            for (; at <= length && shown_ < kMaxDots; at += kDotSpacing) {
                engine::Sprite* d = dot(shown_);
                if (!d) break;
                d->setPosition(a + (b - a) * (at / length));
                d->setVisible(true);
                ++shown_;
            }
            carried = at - length;
        }
        // kMaxDots is shared by all paths, so once it is used up even this end dot is left out.
        if (path.touches && shown_ < kMaxDots) {
            if (engine::Sprite* d = dot(shown_)) {
                d->setPosition(path.points.back());
                d->setVisible(true);
                ++shown_;
            }
        }
    }
    // Hides dots left over from a longer path in an earlier call; with no paths this hides the
    // whole pool.
    for (std::size_t i = shown_; i < dots_.size(); ++i) dots_[i]->setVisible(false);
}
