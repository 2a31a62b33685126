// Counts a formatted image label from one value to another over its duration.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

class ZRImageLabelSpriteFromTo : public engine::ActionInterval {
public:
    static ZRImageLabelSpriteFromTo* create(float duration, std::int64_t from, std::int64_t to);
    ZRImageLabelSpriteFromTo* reverse() const;

    void update(float t) override;
    std::int64_t getFrom() const { return from_; }
    std::int64_t getTo() const { return to_; }

private:
    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
};
