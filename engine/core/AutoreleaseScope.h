// A temporary autorelease pool for one thread. While a scope lives, objects that thread
// autoreleases are released when the scope ends instead of at the end of the main thread's frame,
// so a callback thread can create, post and drop objects without the main thread's drain freeing
// them under its feet. Scopes nest.
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleaseScope {
public:
    AutoreleaseScope();
    ~AutoreleaseScope();
    AutoreleaseScope(const AutoreleaseScope&) = delete;
    AutoreleaseScope& operator=(const AutoreleaseScope&) = delete;

    // The innermost scope of the calling thread, or null.
    static AutoreleaseScope* current();
    void addObject(Ref* object) { objects_.push_back(object); }
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleaseScope* previous_;
    std::vector<Ref*> objects_;
};

}  // namespace engine
