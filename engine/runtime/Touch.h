// One finger (or the mouse standing in for one): its id and where it is, was, and started, in
// design points (origin lower left).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    // A mouse pointer is not under a finger, so the game need not draw its marks beside it.
    enum class Source { FINGER, MOUSE };

    Touch() = default;
    Touch(int id, const Vec2& location, Source source = Source::FINGER)
        : id_(id), location_(location), previous_(location), start_(location), source_(source) {}

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Source getSource() const { return source_; }
    bool isMouse() const { return source_ == Source::MOUSE; }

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
    Source source_ = Source::FINGER;
};

}  // namespace engine
