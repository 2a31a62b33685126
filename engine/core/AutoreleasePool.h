// The pool that holds one pending release per autoreleased object until the Director drains it at
// the end of every frame. A thread inside an AutoreleaseScope autoreleases into that scope instead.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far (objects released during the drain may add new ones; they
    // wait for the next drain).
    void clear();
    std::size_t size() const;
    bool contains(const Ref* object) const;

private:
    mutable std::mutex mutex_;
    std::vector<Ref*> objects_;
    std::vector<Ref*> spare_;  // empty; the list the next drain gives to objects_
};

}  // namespace engine
