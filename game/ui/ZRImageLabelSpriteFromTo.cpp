#include "ui/ZRImageLabelSpriteFromTo.h"

#include <cmath>
#include <cstdio>

#include "engine/core/RefPtr.h"
#include "ui/ZRImageLabelSpriteFormated.h"

ZRImageLabelSpriteFromTo* ZRImageLabelSpriteFromTo::create(float duration, std::int64_t from,
                                                           std::int64_t to) {
    return engine::createAutoreleased<ZRImageLabelSpriteFromTo>([&](ZRImageLabelSpriteFromTo& a) {
        if (!a.initWithDuration(duration)) return false;
        a.from_ = from;
        a.to_ = to;
        return true;
    });
}

ZRImageLabelSpriteFromTo* ZRImageLabelSpriteFromTo::reverse() const {
    return create(getDuration(), to_, from_);
}

void ZRImageLabelSpriteFromTo::update(float t) {
    auto* label = dynamic_cast<ZRImageLabelSpriteFormated*>(getTarget());
    if (!label) return;
    // The difference goes through a single-precision float, as the counter always has; the last
    // step shows the target itself (and no value can overflow on the way).
    long long value = to_;
    if (t < 1) {
        float difference = static_cast<float>(static_cast<double>(to_) - static_cast<double>(from_));
        double step = static_cast<double>(difference * t);
        double limit = 9.0e18;  // inside the 64-bit range
        if (step > limit) step = limit;
        if (step < -limit) step = -limit;
        value = static_cast<long long>(static_cast<double>(from_) + std::trunc(step));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    label->displayString(text);
}
