#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/list.h"
#include "engine/base/map.h"

namespace Lua {
class State;
}

/// Typed copies of the scripts' design tables: `Configs::weapons()->At(id)->resMuzzle`. catalogue.inc
/// lists the tables and their columns. A row that someone holds outlives an unload of the tables.
namespace Configs {

class RowReader;

/// A column that could not be read is 0 or empty; a list is then none.
class Row : public Counted {
public:
    virtual void ReadColumns(RowReader& reader) = 0;
};

namespace detail {

void Convert(std::string_view tablename, Lua::State* lua, Ref<Row> (*make)(),
             const std::function<void(int key, Ref<Row> row)>& store);
Ref<Counted>& Cache(std::string_view tablename);

}  // namespace detail

/// Adds the rows of the script table "Configs." + `tablename`, of `lua` or else of the script host.
/// Throws at a key that is no integer or a row that is no table; the rows before it stay.
template <class T>
void Init(MapRef<int, Ref<T>> dict, std::string_view tablename, Lua::State* lua = nullptr) {
    detail::Convert(
        tablename, lua, []() -> Ref<Row> { return MakeRef<T>(); },
        [&](int key, Ref<Row> row) { (*dict)[key] = static_cast<T*>(row.Get()); });
}

template <class T>
struct Table {
    /// Converted at most once between two unloads, even when the conversion throws.
    MapRef<int, Ref<T>> operator()() const {
        Ref<Counted>& cache = detail::Cache(name);
        if (cache) return static_cast<Map<int, Ref<T>>*>(cache.Get());
        MapRef<int, Ref<T>> rows = MakeMap<int, Ref<T>>();
        cache = rows;
        Init(rows, name);
        return rows;
    }

    std::string_view name;
};

/// Each table is converted again at its next read.
void Unload();

#define COLUMN(Type, name) Type name{};
#define TABLE(name, columns)                          \
    struct name##Item final : Row {                   \
        void ReadColumns(RowReader& reader) override; \
        columns                                       \
    };                                                \
    inline constexpr Table<name##Item> name{#name};
#include "script/tables/catalogue.inc"

}  // namespace Configs
