#pragma once
// Handles: references to scene objects and components that read as empty once the target is gone.
#include <memory>

namespace engine {

/// Shared by a target and every handle to it; `alive` turns false when the target is destroyed.
struct lifetime {
    bool alive = true;
};

template <class T>
class handle {
public:
    handle() = default;
    handle(std::nullptr_t) {}
    handle(T* target, std::shared_ptr<lifetime> life) : target_(target), life_(std::move(life)) {}
    template <class U>
    handle(const handle<U>& other) : target_(other.target_), life_(other.life_) {}

    /// The target, or nullptr once it has been destroyed.
    T* get() const { return life_ && life_->alive ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        target_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const handle& a, const handle& b) { return a.get() == b.get(); }
    friend bool operator==(const handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class handle;
    T* target_ = nullptr;
    std::shared_ptr<lifetime> life_;
};

}  // namespace engine
