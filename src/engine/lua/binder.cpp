/*
 * Registers classes and their members with a script machine and carries the scripts' calls back to
 * them. `OpenClass` has the support code build a class's tables and keeps references to them in
 * the Lua registry; `AddMember` then files each member under its class, and `Install` hands it to
 * the scripts as a closure over `CallMember`. A base class must be opened before the classes
 * derived from it. The machine owns the members, while the closures hold bare pointers to them.
 */
#include "engine/lua/binder.h"

#include <lua.hpp>

#include "engine/lua/binding.h"
#include "engine/lua/machine.h"

namespace Lua {

namespace {

/// Kept out of line, so that a member with one form does not pay for its frame.
[[gnu::noinline]] const Member& ChooseOverload(const Member& first, Stack stack) {
    // Forms are tried in the order they were bound, so one that accepts more must be bound after
    // the narrower ones.
    for (const Member* member = &first; member; member = member->nextOverload) {
        if (member->Accepts(stack)) return *member;
    }
    std::string forms;
    for (const Member* member = &first; member; member = member->nextOverload) {
        std::string types;
        for (const std::string& type : member->Parameters()) types.append(types.empty() ? "" : ", ").append(type);
        forms += fmt::format(" ({})", types);
    }
    throw Error("the arguments fit none of its forms:{}", forms);
}

int CallMember(lua_State* thread) {
    const Member& member = *static_cast<const Member*>(lua_touserdata(thread, lua_upvalueindex(1)));
    const Stack stack(thread, *member.machine);
    return Protect(thread, member.fullName, [&] {
        // Thrown inside `Protect`, like an error of the member itself, and before any argument is
        // read.
        if (member.machine->closing) throw Error("the script state is closing");
        return (member.nextOverload ? ChooseOverload(member, stack) : member).Call(stack);
    });
}

// A type, when given, decides alone and the name is ignored; without one, the first class of that
// name is taken.
const ClassInfo* FindClass(const Machine& machine, const detail::ClassRequest& request) {
    if (request.type) {
        const auto found = machine.boundClasses.find(*request.type);
        return found == machine.boundClasses.end() ? nullptr : found->second;
    }
    const auto found = std::ranges::find(machine.classes, request.name, &ClassInfo::name);
    return found == machine.classes.end() ? nullptr : &*found;
}

}  // namespace

const ClassInfo& detail::OpenClass(Machine& machine, const ClassRequest& request) {
    if (const ClassInfo* present = FindClass(machine, request)) return *present;
    const ClassInfo* parent = request.base ? FindClass(machine, {"", request.base}) : nullptr;
    if (request.base && !parent) throw Error("{} is bound before its base class", request.name);
    // Bites for typed classes: a request without a type was already looked up by name above.
    // Classes that are not public may share a name, since their types tell them apart.
    if (request.isPublic && FindClass(machine, {request.name})) throw Error("{} is bound twice", request.name);

    const StackGuard guard(machine.mainStack());
    CallSupport(machine, "defineClass", [&](Stack stack) {
        stack.PushString(request.name);
        if (parent) {
            stack.PushItem(LUA_REGISTRYINDEX, parent->record);
        } else {
            // Holds the parent's place, so that the two flags stay the third and fourth arguments.
            stack.PushNil();
        }
        stack.PushBool(request.isRecord);
        stack.PushBool(request.isPublic);
    });
    // Binders, `boundClasses` and derived classes keep this element's address, so `classes` must
    // not move its elements as it grows.
    ClassInfo& info = machine.classes.emplace_back(ClassInfo{request.name, request.type, parent, request.isInstance});
    lua_getfield(machine.main, -1, "meta");
    // `luaL_ref` pops what it stores: first "meta", which `lua_getfield` put on top, then the
    // record beneath it. Swapped, the two references would be mixed up.
    info.metatable = luaL_ref(machine.main, LUA_REGISTRYINDEX);
    info.record = luaL_ref(machine.main, LUA_REGISTRYINDEX);

    if (request.type) machine.boundClasses[*request.type] = &info;
    machine.nearestClasses.clear();
    return info;
}

namespace {

/// Gives the scripts the member's usual road, and its direct one when it has one that they may take.
void Install(Machine& machine, const ClassInfo& owner, const Member& member, bool direct) {
    const StackGuard guard(machine.mainStack());
    CallSupport(machine, "addMember", [&](Stack stack) {
        lua_State* thread = stack.thread();
        stack.PushItem(LUA_REGISTRYINDEX, owner.record);
        stack.PushNumber(static_cast<int>(member.role));
        stack.PushString(member.name);
        lua_pushlightuserdata(thread, const_cast<Member*>(&member));
        lua_pushcclosure(thread, CallMember, 1);
        if (!direct) return;
        lua_pushlightuserdata(thread, const_cast<void*>(member.fastFunction));
        stack.PushString(member.fastType);
        stack.PushString(member.fastKinds);
        stack.PushString(std::string_view(&member.fastResult, 1));
        lua_pushlightuserdata(thread, const_cast<Member*>(&member));
    });
}

}  // namespace

void detail::AddMember(Machine& machine, const ClassInfo& owner, Role role, std::string_view name, Member* adopted) {
    Member& member = *machine.members.emplace_back(adopted);
    member.owner = owner.name;
    member.name = name;
    member.fullName = owner.name.empty() ? member.name : fmt::format("{}.{}", owner.name, name);
    member.role = role;
    member.machine = &machine;
    member.fastCalls = &machine.fast;

    // The role is part of the key, so a getter and a setter of one name are not overloads. Record
    // 7, role 2 and "x" give "7 2 x".
    const std::string key = fmt::format("{} {} {}", owner.record, static_cast<int>(role), name);
    Member*& first = machine.membersByName[key];
    if (first) {
        // Only the usual road chooses among overloads.
        Member* last = first;
        while (last->nextOverload) last = const_cast<Member*>(last->nextOverload);
        last->nextOverload = &member;
        // The first member's closure finds the new form through `nextOverload`, so it is installed
        // again just to take away a direct road, which would skip the choice.
        if (first->fastFunction) Install(machine, owner, *first, false);
        return;
    }
    first = &member;
    // Static members and functions have no object to start from, and so nothing that tells them only read.
    const bool direct =
        member.fastFunction && role != Role::Function && role != Role::StaticGetter && role != Role::StaticSetter;
    Install(machine, owner, member, direct);
}

void detail::NoteMembers(const std::vector<Member*>& members, std::string_view argumentNames, std::string_view note) {
    std::vector<std::string> names;
    // "target, data, forward" is cut at 6 and 12; the last search finds nothing, so `end` becomes
    // the length, 21, and `start` 23 ends the loop. An empty text gives no names.
    for (size_t start = 0; start < argumentNames.size();) {
        const size_t end = std::min(argumentNames.find(", ", start), argumentNames.size());
        names.emplace_back(argumentNames.substr(start, end - start));
        start = end + 2;
    }
    for (Member* member : members) {
        member->note = note;
        member->argumentNames = names;
    }
}

void detail::ThrowBadArgument(const Member& member, int index, const Error& error) {
    // A method's object is at index 1, so index 3 is reported as argument 2. Trouble with the
    // object itself gives 0 and keeps its plain message, as do the roles that stand after `Method`
    // in the enum.
    const int number = member.role == Role::Method ? index - 1 : index;
    if (member.role > Role::Method || number == 0) throw error;
    throw Error("argument {}: {}", number, error.what());
}

std::string detail::ValueTypeName(const std::type_info& type) {
    const Machine* machine = Machine::Current();
    const ClassInfo* info = machine ? FindClass(*machine, {"", &type}) : nullptr;
    return info ? info->name : TypeName(type);
}

int detail::IndexOfPosition(int position, int count) {
    // Of 3 items, position 3 gives index 2, while 0 and 4 throw. With no items every position
    // throws.
    if (position < 1 || position > count) throw Error("position {} is out of range for {} items", position, count);
    return position - 1;
}

// A request without a type is matched by name, so a second call with the same name adds to the
// same class.
Binder State::Namespace(std::string_view name) {
    return {*machine_, detail::OpenClass(*machine_, {std::string(name)})};
}

}  // namespace Lua
