#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "engine/base/object.h"

namespace Lua {
class Stack;
struct Machine;
}  // namespace Lua

/// A record that is shared through `Ref`. It must be made by `MakeRef`, and its count is not atomic:
/// references stay on the main thread. Copying a record copies its fields, never its identity.
class Counted : public Object {
public:
    Counted() = default;
    Counted(const Counted&) {}
    Counted& operator=(const Counted&) { return *this; }

    int refCount() const { return count_; }

private:
    template <class>
    friend class Ref;
    friend class Lua::Stack;
    friend struct Lua::Machine;

    int count_ = 0;
    int scriptSlot_ = 0;  ///< Where the scripts' one value for this record is kept; 0 while they have none.
};

/// A counted reference, which throws when it is used while it is none. References that form a cycle
/// keep each other alive, so a link back to an owner is a `Handle` or is cleared by that owner.
/// `T` may be incomplete wherever the reference is only stored, passed on or tested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* record) : record_(record) { Retain(); }
    Ref(const Ref& other) : record_(other.record_) { Retain(); }
    Ref(Ref&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
    template <class Derived>
        requires std::convertible_to<Derived*, T*>
    Ref(Ref<Derived> other) : record_(std::exchange(other.record_, nullptr)) {}
    ~Ref() {
        if (record_ && --record_->count_ == 0) delete record_;
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(record_, other.record_);
        return *this;
    }

    explicit operator bool() const { return record_ != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!record_) ThrowMissingObject(false);
        return *Get();
    }

    T* Get() const { return static_cast<T*>(record_); }

    /// The same record as another kind, or none when it is not of that kind.
    template <class Other>
    Ref<Other> As() const {
        return dynamic_cast<Other*>(record_);
    }

    template <class Other>
    bool operator==(const Ref<Other>& other) const {
        return record_ == other.record_;
    }
    bool operator==(const Counted* record) const { return record_ == record; }

private:
    template <class>
    friend class Ref;

    void Retain() {
        if (record_) ++record_->count_;
    }

    Counted* record_ = nullptr;
};

/// A constructor must not make a `Ref` to its own record: dropping it would free the record.
template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& ref) const { return std::hash<T*>()(ref.Get()); }
};
