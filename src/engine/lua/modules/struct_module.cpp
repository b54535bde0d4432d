/*
 * Packs Lua values into byte strings and reads them back, as a format string directs. Format walks
 * that string field by field and carries the byte order and alignment set so far, so such an
 * option holds for the fields after it. Pack, Unpack and Size run the same loop over Next and
 * PaddingBefore, which keeps their layouts in step. Alignment counts from the start of the whole
 * string, even when Unpack begins in its middle.
 */
#include <algorithm>
#include <bit>
#include <lua.hpp>

#include "engine/lua/machine.h"
#include "engine/lua/modules/modules.h"

namespace Lua {

namespace {

/// One field of a format.
struct Item {
    // The order matters: comparisons elsewhere take the forms before Real as integers, those up to
    // Real as numbers, and those from Fixed on as strings.
    enum class Form { Signed, Unsigned, Real, Padding, Fixed, Terminated } form;
    size_t size = 0;
};

// Holds only a view of the format, so the string must stay on the Lua stack while this is in use.
class Format {
public:
    explicit Format(std::string_view text) : rest_(text) {}

    /// Takes in the options up to the next field.
    std::optional<Item> Next() {
        using enum Item::Form;
        while (!rest_.empty()) {
            const char option = rest_.front();
            rest_.remove_prefix(1);
            const Item::Form integer = option >= 'a' ? Signed : Unsigned;
            switch (option) {
                case ' ': break;
                case '>': bigEndian_ = true; break;
                case '<': bigEndian_ = false; break;
                case '=': bigEndian_ = std::endian::native == std::endian::big; break;
                case '!': alignment_ = TakeCount(8, 1, 16); break;
                case 'b':
                case 'B': return Item{integer, 1};
                case 'h':
                case 'H': return Item{integer, 2};
                case 'i':
                case 'I': return Item{integer, TakeCount(4, 1, 8)};
                case 'l':
                case 'L':
                case 'T': return Item{integer, 8};
                case 'f': return Item{Real, 4};
                case 'd': return Item{Real, 8};
                case 'x': return Item{Padding, 1};
                case 'c': return Item{Fixed, TakeCount(1, 0, Bytes::kMaxSize)};
                case 's': return Item{Terminated};
                default: throw Error("'{}' is no format option", option);
            }
        }
        return std::nullopt;
    }

    size_t PaddingBefore(Item item, size_t offset) const {
        // A number is aligned to its own size or to the '!' limit, whichever is smaller; strings
        // and padding are not aligned. With \"!4\", an eight-byte 'd' at offset 6 has a unit of 4
        // and gets 2 bytes of padding.
        const size_t unit = item.form <= Item::Form::Real ? std::min(item.size, alignment_) : 1;
        return (unit - offset % unit) % unit;
    }

    void Append(std::string& out, uint64_t bits, size_t size) const {
        // The cast keeps the low eight bits of each shift, and bits above the field's size are
        // dropped: 300 packed as 'B' gives 44.
        for (size_t i = 0; i < size; ++i) out += static_cast<char>(bits >> Shift(i, size));
    }

    uint64_t Bits(std::string_view bytes) const {
        uint64_t bits = 0;
        for (size_t i = 0; i < bytes.size(); ++i) bits |= uint64_t{uint8_t(bytes[i])} << Shift(i, bytes.size());
        return bits;
    }

private:
    // Gives the bit position of a byte. For a two-byte field, byte 0 sits at bit 8 in big-endian
    // order and at bit 0 in little-endian order.
    size_t Shift(size_t byte, size_t size) const { return 8 * (bigEndian_ ? size - 1 - byte : byte); }

    size_t TakeCount(size_t fallback, size_t min, size_t max) {
        const size_t digits = std::min(rest_.find_first_not_of("0123456789"), rest_.size());
        if (digits == 0) return fallback;
        size_t count = 0;
        // Stops growing at one above the maximum, so a long run of digits cannot overflow and
        // still fails the check below. With a maximum of 8, \"123\" goes 1, 9, 9.
        for (const char digit : rest_.substr(0, digits)) count = std::min(count * 10 + (digit - '0'), max + 1);
        if (count < min || count > max) throw Error("a size in the format must be {} to {}", min, max);
        rest_.remove_prefix(digits);
        return count;
    }

    std::string_view rest_;
    bool bigEndian_ = std::endian::native == std::endian::big;
    size_t alignment_ = 1;
};

void PackOne(const Format& format, Item item, Stack stack, int index, std::string& out) {
    if (item.form < Item::Form::Real) return format.Append(out, stack.ToBits64(index), item.size);
    if (item.form == Item::Form::Real) {
        const double number = stack.ToNumber(index);
        const uint64_t bits = item.size == 4 ? std::bit_cast<uint32_t>(float(number)) : std::bit_cast<uint64_t>(number);
        return format.Append(out, bits, item.size);
    }
    const std::string_view text = AsText(Converter<ByteView>::Read(stack, index));
    if (text.size() < item.size) throw Error("the string is shorter than {} bytes", item.size);
    // Size 0 stands for both 's' and 'c0', which write the whole string; 'c4' writes just the
    // first four bytes of a longer one.
    out += item.size == 0 ? text : text.substr(0, item.size);
    if (item.form == Item::Form::Terminated) out += '\0';
}

int Pack(Stack stack) {
    Format format(stack.ToString(1));
    std::string out;
    int index = 1;
    while (const std::optional<Item> item = format.Next()) {
        const bool isPadding = item->form == Item::Form::Padding;
        // An 'x' is one zero byte and takes no argument, so the index moves on only for the other
        // fields.
        out.append(isPadding ? 1 : format.PaddingBefore(*item, out.size()), '\0');
        if (isPadding) continue;
        ++index;
        detail::ReadAs("argument", index, [&] { PackOne(format, *item, stack, index, out); });
    }
    stack.PushString(out);
    return 1;
}

void PushNumeric(Stack stack, Item item, uint64_t bits) {
    if (item.form == Item::Form::Real) {
        const double number = item.size == 4 ? std::bit_cast<float>(uint32_t(bits)) : std::bit_cast<double>(bits);
        return stack.PushNumber(number);
    }
    const bool isSigned = item.form == Item::Form::Signed;
    const size_t unused = 64 - 8 * item.size;
    // Moves the field's top bit to bit 63 and shifts back, which copies the sign downward: the
    // byte 0xFF becomes -1.
    if (isSigned) bits = static_cast<uint64_t>(static_cast<int64_t>(bits << unused) >> unused);
    // A double holds whole numbers exactly up to 2^53. Six bytes fit within that, but seven or
    // eight may not, so those are pushed as 64-bit integers.
    if (item.size > 6) {
        stack.PushInteger64(bits, isSigned);
    } else {
        stack.PushNumber(double(static_cast<int64_t>(bits)));
    }
}

int Unpack(Stack stack) {
    Format format(stack.ToString(1));
    const std::string_view data = AsText(Converter<ByteView>::Read(stack, 2));
    // The third argument counts from 1 and may lie one past the end, where only empty fields can
    // still be read.
    size_t offset = stack.IsNone(3) ? 0 : stack.ToInteger(3, 1, static_cast<int64_t>(data.size()) + 1) - 1;
    const int base = stack.Top();
    while (std::optional<Item> item = format.Next()) {
        if (!lua_checkstack(stack.thread(), 4)) throw Error("the format has too many fields");
        offset += format.PaddingBefore(*item, offset);
        // A 'c0' takes the result before it as its length and removes it from the results. \"Bc0\"
        // on the bytes 3, 'a', 'b', 'c' returns \"abc\" and 5.
        if (item->form == Item::Form::Fixed && item->size == 0) {
            if (stack.Top() == base) throw Error("'c0' needs a length before it");
            item->size = stack.ToInteger(stack.Top(), 0, Bytes::kMaxSize);
            stack.SetTop(stack.Top() - 1);
        }
        const bool terminated = item->form == Item::Form::Terminated;
        // The size includes the zero byte. Without one it comes out one byte past the end of the
        // data, so the next check throws.
        if (terminated) item->size = std::min(data.find('\0', offset), data.size()) - offset + 1;
        if (offset + item->size > data.size()) throw Error("the data is too short");

        const std::string_view bytes = data.substr(offset, item->size - terminated);
        if (item->form <= Item::Form::Real) PushNumeric(stack, *item, format.Bits(bytes));
        if (item->form >= Item::Form::Fixed) stack.PushString(bytes);
        offset += item->size;
    }
    // The last result is the position after the bytes read, counted from 1, which a further call
    // can take as its start.
    stack.PushNumber(static_cast<double>(offset + 1));
    return stack.Top() - base;
}

int Size(Stack stack) {
    Format format(stack.ToString(1));
    size_t size = 0;
    while (const std::optional<Item> item = format.Next()) {
        // Both forms carry size 0 here. For the others, \"!4bi\" gives 1, then 3 of padding and 4,
        // which is 8.
        if (item->size == 0) throw Error("'s' and 'c0' have no fixed size");
        size += format.PaddingBefore(*item, size) + item->size;
    }
    stack.PushNumber(static_cast<double>(size));
    return 1;
}

}  // namespace

int OpenStruct(lua_State* thread) {
    constexpr luaL_Reg kFunctions[] = {
        {"pack", [](lua_State* caller) { return CallNative(caller, "struct.pack", Pack); }},
        {"unpack", [](lua_State* caller) { return CallNative(caller, "struct.unpack", Unpack); }},
        {"size", [](lua_State* caller) { return CallNative(caller, "struct.size", Size); }},
        {},
    };
    luaL_register(thread, "struct", kFunctions);
    return 1;
}

}  // namespace Lua
