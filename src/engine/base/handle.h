#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/service.h"

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 only for none.

    bool operator==(const HandleId&) const = default;
};

/// An object with one owner, which everyone else reaches through a `Handle`.
class Tracked : public Object {
public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() override;

    HandleId handleId() const { return id_; }
    /// Positive, and rising in the order in which objects were made.
    int instanceId() const { return static_cast<int>(id_.generation & INT32_MAX); }

private:
    HandleId id_;
};

/// Which object lives under which index.
class HandleTable {
public:
    Tracked* Find(HandleId id) const {
        return id.index < slots_.size() && slots_[id.index].generation == id.generation ? slots_[id.index].object
                                                                                        : nullptr;
    }
    size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    friend class Tracked;

    struct Slot {
        Tracked* object = nullptr;
        uint32_t generation = 0;
    };

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    uint32_t lastGeneration_ = 0;
};

/// A checked, non-owning reference. It tests false once its object is gone, and using it then throws.
/// `T` may be incomplete wherever the handle is only stored, passed on or tested.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? object->handleId() : HandleId{}) {}
    template <class Derived>
        requires std::convertible_to<Derived*, T*>
    Handle(Handle<Derived> other) : id_(other.id()) {}

    /// The caller vouches that `id` names a `T`, if it names anything.
    static Handle FromId(HandleId id) {
        Handle handle;
        handle.id_ = id;
        return handle;
    }

    explicit operator bool() const { return Service<HandleTable>().Find(id_) != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = Get();
        if (!object) ThrowMissingObject(id_.generation != 0);
        return *object;
    }

    /// The object or null. The pointer is good until the end of the frame.
    T* Get() const { return static_cast<T*>(Service<HandleTable>().Find(id_)); }

    /// The same object as another kind, or none when it is not of that kind.
    template <class Other>
    Handle<Other> As() const {
        return dynamic_cast<Other*>(Get());
    }

    HandleId id() const { return id_; }

    /// Identity: a handle to a destroyed object still equals its copies, and does not equal none.
    template <class Other>
    bool operator==(const Handle<Other>& other) const {
        return id_ == other.id();
    }
    bool operator==(const Tracked* object) const { return id_ == (object ? object->handleId() : HandleId{}); }
    bool operator==(std::nullptr_t) const = delete;

private:
    HandleId id_;
};

template <class T>
struct std::hash<Handle<T>> {
    size_t operator()(Handle<T> handle) const { return handle.id().generation; }
};
