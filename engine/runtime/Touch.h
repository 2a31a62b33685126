// One finger: its id and where it is, was, and started, in design points (origin lower left).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    Touch(int id, const Vec2& location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // A new position: the old one becomes the previous location.
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
