/*
 * Copies the scripts' design tables into typed rows. `Convert` walks one table, makes a row for
 * each entry and lets the row's `ReadColumns` pull its columns through a `RowReader`, then hands
 * the row to `store`. Converted tables sit in a cache by name until `Unload` empties it. A bad
 * column is logged and passed over, while a bad key or row stops the conversion.
 */
#include "script/tables/configs.h"

#include <limits>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "script/lua_manager.h"

namespace Configs {

namespace {

struct Caches {
    // The keys are views, so a name must outlive its entry; the `Table` constants use string
    // literals.
    std::unordered_map<std::string_view, Ref<Counted>> byName;
};

/// What the scripts' `tostring` gives.
std::string TextOf(Lua::State& lua, const Lua::Value& value) {
    if (!value) throw Error("there is no value");
    if (value.type() == Lua::Type::String) return value.As<std::string>();
    // A whole number prints without a fraction, 3.0 as "3", so a floating-point key can still be
    // parsed as an integer.
    if (value.type() == Lua::Type::Number) return fmt::format("{:.14g}", value.As<double>());
    return lua.GetFunction("tostring").Call<std::string>(value);
}

template <class Number>
Number Parse(std::string_view text) {
    using Limits = std::numeric_limits<Number>;
    std::string_view digits = Trim(text);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // For integer types the text must first pass `ParseInteger`. The value is then taken as a
    // double, which holds every 32-bit integer exactly.
    const std::optional<double> number =
        Limits::is_integer && !ParseInteger(digits) ? std::nullopt : ParseNumber(digits);
    // The range is tested before the cast, because casting a double that does not fit is
    // undefined: 3000000000 is refused for `int`.
    if (number && *number >= double{Limits::lowest()} && *number <= double{Limits::max()}) {
        return static_cast<Number>(*number);
    }
    throw Error("\"{}\" is no {}", text, Limits::is_integer ? "32-bit integer" : "number");
}

}  // namespace

class RowReader {
public:
    template <class T>
    [[gnu::noinline]] void Read(std::string_view column, T& field) const {
        try {
            Assign(field, row.Get(column));
        } catch (const Error&) {
            Log::Error("config有错误:{}-{}-{}:{}", key, tablename, column, TextOf(lua, row));
        }
    }

    Lua::State& lua;
    std::string_view tablename;
    std::string key;
    Lua::Table row;

private:
    template <class Number>
    void Assign(Number& field, const Lua::Value& value) const {
        field = Parse<Number>(TextOf(lua, value));
    }

    void Assign(std::string& field, const Lua::Value& value) const { field = TextOf(lua, value); }

    template <class Item>
    void Assign(ListRef<Item>& field, const Lua::Value& value) const {
        // Items are gathered in a separate vector, so one bad item leaves the field as it was, not
        // half filled.
        std::vector<Item> items;
        for (const Lua::Value& item : value.As<std::vector<Lua::Value>>()) Assign(items.emplace_back(), item);
        field = MakeList(std::move(items));
    }
};

void detail::Convert(std::string_view tablename, Lua::State* lua, Ref<Row> (*make)(),
                     const std::function<void(int key, Ref<Row> row)>& store) {
    const Handle<Lua::LuaManager> host = Lua::LuaManager::instance();
    if (!lua && !host) throw Error("the script host is not running, so Configs.{} cannot be read", tablename);
    Lua::State& state = lua ? *lua : host->lua();
    const Lua::Table table = state.GetTable(fmt::format("Configs.{}", tablename));
    // A missing table is logged, not thrown, so a read through `Table` keeps an empty map until
    // the next unload.
    if (!table) return Log::Error("没有找到数据表:{}", tablename);

    for (const auto& [key, value] : table.Entries()) {
        const std::string keyText = TextOf(state, key);
        if (value.type() != Lua::Type::Table) throw Error("Configs.{}: row {} is no table", tablename, keyText);
        RowReader reader{state, tablename, keyText, value.As<Lua::Table>()};
        const Ref<Row> row = make();
        row->ReadColumns(reader);
        // The row is stored after its columns are read. Keys that parse alike, such as 7 and "7",
        // share one entry in the map of `Init`, and the row stored last stays.
        store(Parse<int>(keyText), row);
    }
}

Ref<Counted>& detail::Cache(std::string_view tablename) { return Service<Caches>().byName[tablename]; }

void Unload() { Service<Caches>().byName.clear(); }

// The catalogue that declares the fields in the header is expanded here into their reads, so a
// field's name is also its column's key in the script table.
#define COLUMN(Type, name) reader.Read(#name, name);
#define TABLE(name, columns) \
    void name##Item::ReadColumns(RowReader& reader) { columns }
#include "script/tables/catalogue.inc"

}  // namespace Configs
