#include "battle/bindings/bindings.h"
#include "script/tables/configs.h"

namespace {

// A template for each table, of which only those that are used below are compiled.
#define COLUMN(Type, name) row.Field(#name, &Row::name);
#define TABLE(name, columns)                             \
    template <std::same_as<Configs::name##Item> Row>     \
    void BindRow(Lua::State& lua, Configs::Table<Row>) { \
        auto row = lua.Class<Row>(#name "Item");         \
        columns                                          \
    }
#include "script/tables/catalogue.inc"

}  // namespace

void BindTableRows(Lua::State& lua) {
    BindRow(lua, Configs::weapons);
    BindRow(lua, Configs::equipment);
    BindRow(lua, Configs::monster);
}
