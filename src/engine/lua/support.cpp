#include "engine/lua/machine.h"

// Members are looked up in Lua, where the compiler folds the look-up away; only the member itself
// is a native call. The script keeps what it needs in locals, so scripts cannot change it.
const std::string_view Lua::kSupportScript = R"lua(
local collectBox = ...
local error, pairs, rawget, rawset, setmetatable, tostring, type = error, pairs, rawget, rawset, setmetatable, tostring, type
local format, gmatch, match = string.format, string.gmatch, string.match
local globals, package, ffi = _G, package, require("ffi")
local int64, uint64, istype = ffi.typeof("int64_t"), ffi.typeof("uint64_t"), ffi.istype

local support = { require = require, collect = collectgarbage }

function support.index(table, key) return table[key] end
function support.isInteger64(value) return istype(int64, value) or istype(uint64, value) end
function support.newInt64() return int64() end
function support.newUint64() return uint64() end

function support.setLoader(loader)
    local templates = {}
    for template in gmatch(package.path, "[^;]+") do templates[#templates + 1] = template end
    package.path, package.cpath = "", ""
    local loaders = package.loaders
    loaders[2], loaders[3], loaders[4] = loader, nil, nil
    return templates
end

local function refuse(owner, key, readable)
    local problem = readable and "%s.%s cannot be set" or "%s has no member %s"
    error(format(problem, owner, tostring(key)), 3)
end

local function publish(name, value)
    local table = globals
    for part in gmatch(name, "([^.]+)%.") do
        if rawget(table, part) == nil then rawset(table, part, {}) end
        table = rawget(table, part)
    end
    rawset(table, match(name, "[^.]+$"), value)
end

function support.defineEnum(name, values)
    publish(name, setmetatable(values, { __index = function(_, key) refuse(name, key) end }))
end

-- Each class has all its members in its own tables, so a member is handed down to the derived classes
-- that had the same one before.
local function setMember(class, role, name, member)
    local before = class[role][name]
    class[role][name] = member
    for _, child in pairs(class.children) do
        if child[role][name] == before then setMember(child, role, name, member) end
    end
end

-- The class table stays empty, so that each assignment is seen: one to a function or a method
-- replaces it for every script and every derived class.
local function makeClassTable(name, class)
    local functions, getters, setters = class.functions, class.staticGetters, class.staticSetters
    return setmetatable({}, {
        __metatable = name,
        __index = function(_, key)
            local found = functions[key]
            if found then return found end
            local getter = getters[key]
            if getter then return (getter()) end
            refuse(name, key)
        end,
        __newindex = function(_, key, value)
            local setter = setters[key]
            if setter then
                setter(value)
            elseif functions[key] and type(value) == "function" then
                setMember(class, "functions", key, value)
            else
                refuse(name, key, functions[key] or getters[key])
            end
        end,
        __call = function(_, ...)
            if not functions.New then refuse(name, "New") end
            return (functions.New(...))
        end,
    })
end

-- A list or a map has the operators "get" and "set" for the keys that are no members.
local function makeMetatable(name, class, isRecord)
    local functions, getters, setters = class.functions, class.getters, class.setters
    local meta = { __metatable = name, __gc = isRecord and collectBox or nil }
    function meta.__index(self, key)
        local found = functions[key]
        if found then return found end
        local getter = getters[key]
        if getter then return getter(self) end
        if meta.get then return (meta.get(self, key)) end
        refuse(name, key)
    end
    function meta.__newindex(self, key, value)
        local setter = setters[key]
        if setter then
            setter(self, value)
        elseif meta.set then
            meta.set(self, key, value)
        else
            refuse(name, key, functions[key] or getters[key])
        end
    end
    function meta.__tostring(self) return format("%s: %p", name, self) end
    return meta
end

local tablesByRole = { [0] = "functions", "functions", "getters", "setters", "staticGetters", "staticSetters", "meta" }

function support.defineClass(name, parent, isRecord, isPublic)
    local class = { children = {} }
    for _, role in pairs(tablesByRole) do
        class[role] = {}
        for key, member in pairs(parent and parent[role] or {}) do class[role][key] = member end
    end
    if parent then parent.children[name] = class end
    class.meta = makeMetatable(name, class, isRecord)
    if name == "" then
        class.functions = globals
    elseif isPublic then
        publish(name, makeClassTable(name, class))
    end
    return class
end

-- The operator "entry" gives the key and the value at a position, or nothing beyond the end.
local function makeItems(entry)
    return function(self)
        local position = 0
        return function()
            position = position + 1
            return entry(self, position)
        end
    end
end

function support.addMember(class, role, name, native)
    if tablesByRole[role] ~= "meta" then return setMember(class, tablesByRole[role], name, native) end
    class.meta[name] = native
    if name == "entry" then class.functions.Items = makeItems(native) end
end

return support, setmetatable({}, { __mode = "v" })
)lua";
