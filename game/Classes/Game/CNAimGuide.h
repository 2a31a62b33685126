// The aim guide a player may switch on in the settings: while a press aims, a dotted path shows
// where the first weapon on the bar would fly if thrown now, up to the first thing it would touch
// (every dart of a triple dart). It replaces the short straight eye line while it is shown.
#pragma once

#include <vector>

#include "CNAimCast.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class CNLevelHost;
class CNRole;

class CNAimGuide : public engine::Node {
public:
    static constexpr const char* kSettingKey = "SANDBOX_SETTING_AIMGUIDE";
    // Dots sit this far apart along a path, as on the eye line.
    static constexpr float kDotSpacing = 10;
    static constexpr std::size_t kMaxDots = 240;

    // The stored switch (off unless the player turned it on).
    static bool isEnabled();
    static CNAimGuide* create();

    // Shows the paths for the level's current aim from the role, or hides the guide when nothing
    // is aimed.
    void follow(const CNLevelHost& level, const CNRole& role, bool aiming);

    const std::vector<CNAimCast::Path>& getPaths() const { return paths_; }
    std::size_t visibleDots() const { return shown_; }

private:
    void layDots();
    engine::Sprite* dot(std::size_t index);

    std::vector<CNAimCast::Path> paths_;
    std::vector<engine::Sprite*> dots_;  // children, reused from frame to frame
    std::size_t shown_ = 0;
};
