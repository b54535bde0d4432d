#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/handle.h"
#include "engine/base/ref.h"

struct lua_State;

namespace Lua {

struct ClassInfo;
struct Machine;

/// In the virtual machine's own order.
enum class Type { Absent = -1, Nil, Bool, Pointer, Number, String, Table, Function, Userdata, Thread };

/// What a Lua value for a bound object holds. A value type's bytes follow it.
struct Box {
    /// The object, or null when it has been destroyed or this is a value.
    Object* object() const { return record ? static_cast<Object*>(record) : Service<HandleTable>().Find(handle); }
    void* value() { return this + 1; }

    const Machine* machine;  ///< Tells a box from any other userdata.
    const ClassInfo* boundClass;
    Counted* record;
    HandleId handle;
    int slot;
};

struct ClassInfo {
    /// True when `ancestor` is this class or one of its bound base classes.
    bool Extends(const std::type_info& ancestor) const {
        for (const ClassInfo* info = this; info; info = info->parent) {
            if (info->type == &ancestor) return true;
        }
        return false;
    }

    std::string name;
    const std::type_info* type = nullptr;  ///< Null for a namespace.
    const ClassInfo* parent = nullptr;
    bool (*isInstance)(const Object&) = nullptr;  ///< Null for a value type and for a namespace.
    int record = 0;                               ///< Registry places of its member tables and its metatable.
    int metatable = 0;
};

/// The value stack of a running Lua thread, as far as conversions need it. Only the binding layer uses it.
class Stack {
public:
    Stack(lua_State* thread, Machine& machine) : thread_(thread), machine_(&machine) {}

    lua_State* thread() const { return thread_; }
    Machine& machine() const { return *machine_; }

    int Top() const;
    void SetTop(int top) const;
    Type TypeAt(int index) const;
    bool IsNone(int index) const { return TypeAt(index) <= Type::Nil; }
    /// Throws "expected `wanted`, got ..." for the value at `index`.
    [[noreturn]] void Mismatch(int index, std::string_view wanted) const;

    // These throw for a value of another type.
    bool ToBool(int index) const;
    double ToNumber(int index) const;
    /// A number, cut toward zero, or a boxed 64-bit integer. It must lie within the bounds.
    int64_t ToInteger(int index, int64_t min, int64_t max) const;
    /// The bits of a boxed 64-bit integer, or a number that fits either kind of 64-bit integer.
    uint64_t ToBits64(int index) const;
    /// Good while the value is on the stack.
    std::string_view ToString(int index) const;

    bool IsInteger64(int index) const;
    const void* AddressAt(int index) const;
    /// Null for any other value.
    Box* BoxAt(int index) const;

    void PushNil() const;
    void PushBool(bool value) const;
    void PushNumber(double value) const;
    void PushInteger64(uint64_t bits, bool isSigned) const;
    void PushString(std::string_view text) const;
    /// Both push the one value that stands for the object, or nil for none.
    void PushTracked(HandleId id) const;
    void PushCounted(Counted* record) const;
    /// Pushes a new value of a bound value type and returns its uninitialised bytes.
    void* PushValue(const std::type_info& type, size_t size) const;
    void PushTable(int arraySize) const;

    // Raw access to the table at an absolute `index`.
    int Length(int index) const;
    void PushItem(int index, int position) const;
    void PopIntoItem(int index, int position) const;

    bool IsBound(const std::type_info& type) const;

    /// The registry place of an object's one script value, or 0 while it has none.
    static int PlaceOf(const Machine& machine, HandleId id);
    static int PlaceOf(const Machine& machine, const Counted& record);

private:
    friend struct Machine;

    Box* PushBox(const ClassInfo& boundClass, size_t extra) const;
    void PushAndPin(const Tracked& object) const;
    void PushAndPin(Ref<Counted> record) const;
    void EmptyBox(Box& box) const;

    lua_State* thread_;
    Machine* machine_;
};

/// Puts the stack back to the height it had.
class StackGuard {
public:
    explicit StackGuard(Stack stack) : StackGuard(stack, stack.Top()) {}
    StackGuard(Stack stack, int top) : stack_(stack), top_(top) {}
    StackGuard(const StackGuard&) = delete;
    ~StackGuard() { stack_.SetTop(top_); }

    Stack stack() const { return stack_; }
    int top() const { return top_; }

private:
    Stack stack_;
    int top_;
};

/// How a `T` crosses between the program and the scripts; convert.h has the cases. Each has
///
///     static std::string Name();              for messages and for the reference page
///     static bool Is(Stack, int index);       to choose among overloads
///     static T Read(Stack, int index);        throws for a wrong value; `index` is absolute
///     static void Push(Stack, const T&);
template <class T>
struct Converter;

}  // namespace Lua
