// A sprite bound to one Box2D body: the body's user data points at the sprite and the sprite's
// node user data at its element kind code, by which contacts and blasts tell elements apart.
// Every level element derives from it.
#pragma once

#include <box2d/box2d.h>

#include <string>

#include "engine/scene/Sprite.h"

class CNLevelHost;

class PhysicsSprite : public engine::Sprite {
public:
    PhysicsSprite();

    // Binds the body (or none). The sprite becomes the body's user data unless `asUserData` is
    // false (the rotary board's body carries none).
    void setPhysicsBody(b2Body* body, bool asUserData = true);
    b2Body* getPhysicsBody() const { return body; }
    // Destroys the body now (never inside a world step).
    void destroyPhysicsBody();

    void setKind(int kindCode);
    int getKind() const { return kind; }
    // The kind code behind a body's user data, or -1 for a body without a sprite.
    static int kindOfBody(const b2Body* body);
    static PhysicsSprite* spriteOfBody(const b2Body* body);

    // Puts the sprite where its body is: position in points and clockwise rotation.
    void syncWithBody();
    // Picture by name (frame first, file second), or a stand-in of that size.
    bool initWithImage(const std::string& name, const engine::Size& placeholderSize);

    // The level that made the element; it holds the element, so it outlives it. None for an
    // element made on its own (a check's).
    void setLevelHost(CNLevelHost* host) { levelHost = host; }
    CNLevelHost* getLevelHost() const { return levelHost; }

    // Leaving the tree for good takes the body with it, so no contact can reach a freed sprite.
    void cleanup() override;

protected:
    CNLevelHost* levelHost = nullptr;

private:
    int kind = -1;
    b2Body* body = nullptr;
};
