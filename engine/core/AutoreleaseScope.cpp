#include "engine/core/AutoreleaseScope.h"

#include "engine/core/Ref.h"

namespace engine {

namespace {
thread_local AutoreleaseScope* t_current = nullptr;
}

AutoreleaseScope::AutoreleaseScope() : previous_(t_current) {
    t_current = this;
}

AutoreleaseScope::~AutoreleaseScope() {
    t_current = previous_;
    // Released after the scope is unlinked: destructors that autorelease go to the outer pool.
    std::vector<Ref*> objects;
    objects.swap(objects_);
    for (Ref* object : objects) object->release();
}

AutoreleaseScope* AutoreleaseScope::current() {
    return t_current;
}

}  // namespace engine
