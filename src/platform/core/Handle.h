#pragma once
// Handles to scene objects and components. Game code never owns scene objects: it holds a
// Ref<T>, which reads as empty (`if (!ref)`) once the end-of-frame removal has taken its target.
#include <cassert>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ct {

// Shared between an object and every handle to it; the object clears `alive` when it is removed.
struct LifeToken {
    bool alive = true;
};

// Something a handle can point at: scene objects and components.
class Trackable {
public:
    Trackable() : life_(std::make_shared<LifeToken>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { life_->alive = false; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool IsAlive() const { return life_->alive; }
    // Every handle to this target reads as empty from now on.
    void Invalidate() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

// Thrown when code follows an empty handle; the main loop reports it with the type name.
class EmptyHandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), token_(target ? target->lifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.get()), token_(other.get() ? other.token() : nullptr) {}

    T* get() const { return (token_ && token_->alive) ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() {
        target_ = nullptr;
        token_.reset();
    }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

    // Casts to a derived type; empty when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T& Checked() const {
        T* p = get();
        if (!p) throw EmptyHandleError("empty handle followed");
        return *p;
    }

    T* target_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace ct
