/*
 * Makes a scene as large as the Director's window size, with a centred anchor that does not shift
 * its position.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>([](Scene& s) { return s.init(); });
}

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
