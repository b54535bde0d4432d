/*
 * Reads and pushes Lua values with strict type checks, and keeps one script value for each engine
 * object. A counted object's box owns one count and is pinned in the registry when pushed.
 * UnpinRecords drops the pin once that count is the only one left, after which Lua may collect the
 * box. CollectBox then empties it and passes the record to droppedRecords, and ReleaseGarbage lets
 * go of it outside the finaliser.
 */
#include "engine/lua/stack.h"

#include <cmath>
#include <cstring>
#include <lua.hpp>

#include "engine/lua/machine.h"

namespace Lua {

namespace {

// What LuaJIT's lua_type returns for a foreign function library object; Type has no name for it.
constexpr int kCdata = 10;

}  // namespace

int Stack::Top() const { return lua_gettop(thread_); }

void Stack::SetTop(int top) const { lua_settop(thread_, top); }

Type Stack::TypeAt(int index) const { return static_cast<Type>(lua_type(thread_, index)); }

void Stack::Mismatch(int index, std::string_view wanted) const {
    const Box* box = BoxAt(index);
    const char* got = box ? box->boundClass->name.c_str() : IsNone(index) ? "nil" : luaL_typename(thread_, index);
    throw Error("expected {}, got {}", wanted, got);
}

bool Stack::ToBool(int index) const {
    if (TypeAt(index) != Type::Bool) Mismatch(index, "boolean");
    return lua_toboolean(thread_, index);
}

double Stack::ToNumber(int index) const {
    if (TypeAt(index) != Type::Number) Mismatch(index, "number");
    return lua_tonumber(thread_, index);
}

int64_t Stack::ToInteger(int index, int64_t min, int64_t max) const {
    const double number =
        IsInteger64(index) ? static_cast<double>(static_cast<int64_t>(ToBits64(index))) : std::trunc(ToNumber(index));
    // Written as a negation so that NaN, which fails both comparisons, is refused too. The
    // fraction has been cut by now, so -0.5 passes a minimum of 0.
    if (!(number >= static_cast<double>(min) && number <= static_cast<double>(max))) {
        throw Error("expected a number from {} to {}, got {}", min, max, number);
    }
    return static_cast<int64_t>(number);
}

uint64_t Stack::ToBits64(int index) const {
    if (IsInteger64(index)) {
        uint64_t bits = 0;
        std::memcpy(&bits, lua_topointer(thread_, index), sizeof bits);
        return bits;
    }
    const double number = ToNumber(index);
    if (!(number >= -0x1p63 && number < 0x1p64)) throw Error("{} does not fit into 64 bits", number);
    // Converting a negative double straight to an unsigned type is undefined, so it goes through
    // the signed one: -1 gives 64 set bits.
    return number < 0 ? static_cast<uint64_t>(static_cast<int64_t>(number)) : static_cast<uint64_t>(number);
}

std::string_view Stack::ToString(int index) const {
    // The type is checked first because lua_tolstring would accept a number and turn it into a
    // string in place.
    if (TypeAt(index) != Type::String) Mismatch(index, "string");
    size_t length = 0;
    const char* text = lua_tolstring(thread_, index, &length);
    return {text, length};
}

bool Stack::IsInteger64(int index) const {
    if (lua_type(thread_, index) != kCdata) return false;
    // The copy is made before anything else is pushed, since a relative index would then mean
    // another value.
    lua_pushvalue(thread_, index);
    machine_->PushSupport(*this, "isInteger64");
    lua_insert(thread_, -2);
    lua_call(thread_, 1, 1);
    const bool result = lua_toboolean(thread_, -1);
    lua_pop(thread_, 1);
    return result;
}

const void* Stack::AddressAt(int index) const { return lua_topointer(thread_, index); }

Box* Stack::BoxAt(int index) const {
    auto* box = static_cast<Box*>(lua_touserdata(thread_, index));
    // A light userdata has length 0 and fails the size test, so its pointer is never read as a
    // box. The machine test then turns away userdata of other kinds.
    return box && lua_objlen(thread_, index) >= sizeof(Box) && box->machine == machine_ ? box : nullptr;
}

void Stack::PushNil() const { lua_pushnil(thread_); }

void Stack::PushBool(bool value) const { lua_pushboolean(thread_, value); }

void Stack::PushNumber(double value) const { lua_pushnumber(thread_, value); }

void Stack::PushInteger64(uint64_t bits, bool isSigned) const {
    machine_->PushSupport(*this, isSigned ? "newInt64" : "newUint64");
    lua_call(thread_, 0, 1);
    // Writes the payload directly, so the value never passes through a double and keeps all 64
    // bits.
    std::memcpy(const_cast<void*>(lua_topointer(thread_, -1)), &bits, sizeof bits);
}

void Stack::PushString(std::string_view text) const {
    // An empty view may have a null pointer, so a literal stands in for it.
    lua_pushlstring(thread_, text.empty() ? "" : text.data(), text.size());
}

Box* Stack::PushBox(const ClassInfo& boundClass, size_t extra) const {
    // Members that are not listed start out zeroed, so a box has no record until PushAndPin sets
    // one. The extra bytes after it are left unset.
    auto* box = new (lua_newuserdata(thread_, sizeof(Box) + extra)) Box{machine_, &boundClass};
    lua_rawgeti(thread_, LUA_REGISTRYINDEX, boundClass.metatable);
    lua_setmetatable(thread_, -2);
    return box;
}

void Stack::PushTracked(HandleId id) const {
    const Tracked* object = Service<HandleTable>().Find(id);
    if (!object) return PushNil();
    const int place = machine_->PlaceOf(id);
    if (place == 0) return PushAndPin(*object);
    lua_rawgeti(thread_, LUA_REGISTRYINDEX, place);
}

int Stack::PlaceOf(const Machine& machine, HandleId id) { return machine.PlaceOf(id); }

int Stack::PlaceOf(const Machine& machine, const Counted& record) { return machine.PlaceOf(record); }

void Stack::PushAndPin(const Tracked& object) const {
    const HandleId id = object.handleId();
    std::vector<Machine::Pinned>& boxes = machine_->trackedBoxes;
    PushBox(machine_->ClassOf(object), 0)->handle = id;
    if (id.index >= boxes.size()) boxes.resize(id.index + 1);
    // A handle's index can be used again by a later object with another generation, so the pin of
    // the earlier box is released before its entry is overwritten.
    if (boxes[id.index].reference != 0) luaL_unref(thread_, LUA_REGISTRYINDEX, boxes[id.index].reference);
    lua_pushvalue(thread_, -1);
    boxes[id.index] = {id.generation, luaL_ref(thread_, LUA_REGISTRYINDEX)};
}

void Stack::PushCounted(Counted* record) const {
    if (!record) return PushNil();
    const int pin = machine_->PlaceOf(*record);
    if (pin != 0) {
        lua_rawgeti(thread_, LUA_REGISTRYINDEX, pin);
    } else {
        PushAndPin(record);
    }
}

void Stack::PushAndPin(Ref<Counted> record) const {
    lua_rawgeti(thread_, LUA_REGISTRYINDEX, machine_->recordBoxes);
    // A box can outlive its pin. If this record's box is still there it is pinned again, which
    // keeps the object to one script value.
    lua_rawgeti(thread_, -1, record->scriptSlot_);
    Box* box = BoxAt(-1);
    if (!box) {
        // An earlier box may still await its finaliser; it keeps its own slot and its own count.
        lua_pop(thread_, 1);
        box = PushBox(machine_->ClassOf(*record), 0);
        if (machine_->freeSlots.empty()) {
            // A new slot takes the next index of recordPins, which grows with it, so every slot
            // has a pin entry. With 5 entries the new slot is 5.
            machine_->freeSlots.push_back(static_cast<int>(machine_->recordPins.size()));
            machine_->recordPins.push_back(0);
        }
        box->slot = record->scriptSlot_ = machine_->freeSlots.back();
        machine_->freeSlots.pop_back();
        box->record = record.Get();
        // This count belongs to the box, and EmptyBox gives it back.
        ++record->count_;
        lua_pushvalue(thread_, -1);
        lua_rawseti(thread_, -3, box->slot);
    }
    lua_replace(thread_, -2);

    lua_pushvalue(thread_, -1);
    machine_->recordPins[box->slot] = luaL_ref(thread_, LUA_REGISTRYINDEX);
    machine_->pinnedBoxes.push_back(box);
    ++machine_->newPins;
}

// Checks at most `count` pins and resumes where the last call stopped, so the work can be spread
// over many calls.
void Machine::UnpinRecords(size_t count) {
    for (count = std::min(count, pinnedBoxes.size()); count > 0; --count) {
        if (nextPinToCheck >= pinnedBoxes.size()) nextPinToCheck = 0;
        Box*& box = pinnedBoxes[nextPinToCheck];
        // More than the box's own count means that something else still holds the record, so the
        // box stays pinned.
        if (box->record->refCount() > 1) {
            ++nextPinToCheck;
            continue;
        }
        luaL_unref(main, LUA_REGISTRYINDEX, std::exchange(recordPins[box->slot], 0));
        // The last entry fills the gap, and the position stays put so that the moved entry is
        // checked next.
        box = pinnedBoxes.back();
        pinnedBoxes.pop_back();
    }
}

int Machine::CollectBox(lua_State* thread) {
    auto& machine = *static_cast<Machine*>(lua_touserdata(thread, lua_upvalueindex(1)));
    const Stack stack(thread, machine);
    Box* box = stack.BoxAt(1);
    // A pinned box keeps its record, except at closing, when boxes are finalised whether pinned or
    // not. Values and boxes already emptied have no record and are skipped.
    if (box && box->record && (machine.closing || machine.recordPins[box->slot] == 0)) stack.EmptyBox(*box);
    return 0;
}

void Stack::EmptyBox(Box& box) const {
    Counted* record = std::exchange(box.record, nullptr);
    // The record may have a newer box by now, whose slot must not be cleared.
    if (record->scriptSlot_ == box.slot) record->scriptSlot_ = 0;
    machine_->freeSlots.push_back(box.slot);
    // The list takes its own count before the box's count is given up. The count therefore cannot
    // reach zero here, and the object is not destroyed inside a finaliser.
    machine_->droppedRecords.emplace_back(record);
    --record->count_;
}

void* Stack::PushValue(const std::type_info& type, size_t size) const {
    const ClassInfo*& boundClass = machine_->nearestClasses[&type];
    if (!boundClass && !IsBound(type)) throw Error("{} is not offered to the scripts", TypeName(type));
    // Fills the entry in nearestClasses, so later pushes of this type skip the search.
    if (!boundClass) boundClass = machine_->boundClasses[type];
    return PushBox(*boundClass, size)->value();
}

void Stack::PushTable(int arraySize) const { lua_createtable(thread_, arraySize, 0); }

int Stack::Length(int index) const { return static_cast<int>(lua_objlen(thread_, index)); }

void Stack::PushItem(int index, int position) const { lua_rawgeti(thread_, index, position); }

void Stack::PopIntoItem(int index, int position) const { lua_rawseti(thread_, index, position); }

bool Stack::IsBound(const std::type_info& type) const {
    const auto known = machine_->nearestClasses.find(&type);
    // An entry may name a base class that stands in for an unbound type, so only an exact match
    // counts.
    if (known != machine_->nearestClasses.end() && known->second && known->second->type == &type) return true;
    return machine_->boundClasses.contains(type);
}

const ClassInfo& Machine::ClassOf(const Object& object) {
    const ClassInfo*& nearest = nearestClasses[&typeid(object)];
    if (nearest) return *nearest;
    for (const ClassInfo& info : classes) {
        // A later match wins only if it extends the current one, so the most derived bound class
        // is found in whatever order the classes are listed.
        if (info.isInstance && info.isInstance(object) && (!nearest || info.Extends(*nearest->type))) nearest = &info;
    }
    if (!nearest) throw Error("{} is not offered to the scripts", TypeName(typeid(object)));
    return *nearest;
}

}  // namespace Lua
