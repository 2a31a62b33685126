// Owning smart pointer for Ref objects: holds one reference for as long as it points at the object.
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Retains: the pointer shares the object with whoever else holds it.
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr copy(other);
        swap(copy);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr moved(std::move(other));
        swap(moved);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr copy(object);
        swap(copy);
        return *this;
    }

    // Takes over the creator's reference of a freshly constructed object without retaining again.
    static RefPtr adopt(T* object) {
        RefPtr p;
        p.object_ = object;
        return p;
    }

    // Gives up this pointer's reference without releasing it; the caller now owns it.
    T* detach() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

    void reset() {
        T* object = object_;
        object_ = nullptr;
        if (object) object->release();
    }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator!=(const RefPtr& a, const RefPtr& b) { return a.object_ != b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }
    friend bool operator!=(const RefPtr& a, const T* b) { return a.object_ != b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.object_ == nullptr; }
    friend bool operator!=(const RefPtr& a, std::nullptr_t) { return a.object_ != nullptr; }

private:
    T* object_ = nullptr;
};

// Builds an autoreleased object the way every `create(...)` factory does: construct, run the
// initialiser, hand the creator's reference to the autorelease pool; null when init fails.
template <class T, class Init>
T* createAutoreleased(Init&& init) {
    RefPtr<T> object = RefPtr<T>::adopt(new T());
    if (!init(*object)) return nullptr;
    T* raw = object.detach();
    raw->autorelease();
    return raw;
}

}  // namespace engine
