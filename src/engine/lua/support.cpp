#include "engine/lua/machine.h"

// Members are looked up in Lua, where the compiler folds the look-up away; only the member itself
// is a native call. The script keeps what it needs in locals, so scripts cannot change it.
const std::string_view Lua::kSupportScript = R"lua(
local collectBox, statusAddress, takeResult, raiseError, roles, statuses = ...
local assert, error, loadstring, pairs, rawget, rawset, setmetatable, tostring, type =
    assert, error, loadstring, pairs, rawget, rawset, setmetatable, tostring, type
local format, gmatch, match, sub, concat = string.format, string.gmatch, string.match, string.sub, table.concat
local globals, package, ffi = _G, package, require("ffi")
local int64, uint64, istype = ffi.typeof("int64_t"), ffi.typeof("uint64_t"), ffi.istype
local getmeta, registry = debug.getmetatable, debug.getregistry()
local status = ffi.cast("int*", statusAddress)
-- The metatable of every box. The program's `debug.setmetatable` gives none of them to any other value, and
-- takes none from a box, so a userdata that wears one is a box of its class.
local boxMetatables = {}

local support = { require = require, collect = collectgarbage, boxMetatables = boxMetatables }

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
    boxMetatables[meta] = true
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

local tablesByRole = {
    [roles.Function] = "functions", [roles.Method] = "functions", [roles.Getter] = "getters",
    [roles.Setter] = "setters", [roles.StaticGetter] = "staticGetters", [roles.StaticSetter] = "staticSetters",
    [roles.Operator] = "meta",
}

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

-- The direct road (fast_call.h). A member that has one is a Lua function that checks what each argument
-- is and calls the member's C function, which the compiler turns into a native call. What the C function
-- turns away, or could not finish, the usual road settles, and so does an argument that fails its check.
-- An argument for an object or a value, the object of a getter or a setter among them, must be a userdata that
-- wears a box's metatable, which only a box can (guards.cpp): the C function reads its bytes as a box. A table
-- may wear one too, which is why the type is tested.
local done, pending, failed, reachedScripts = statuses.done, statuses.pending, statuses.failed, statuses.reachedScripts
local pointerType = ffi.typeof("const void*")
local direct, directForms = {}, {}
local ctypes = setmetatable({}, { __index = function(types, name)
    local ctype = ffi.typeof(name)
    types[name] = ctype
    return ctype
end })
local checks = {
    n = "type(%s) == 'number'", b = "type(%s) == 'boolean'",
    o = "type(%s) == 'userdata' and boxes[getmeta(%s)]", v = "type(%s) == 'userdata' and boxes[getmeta(%s)]",
    h = "(%s == nil or type(%s) == 'userdata' and boxes[getmeta(%s)])",
}
-- An object comes back as the registry place of its value, where 0 is none and no place.
local results = { ["0"] = "", x = "result", o = "result ~= 0 and registry[result] or nil" }

-- Each form is compiled once, and serves every member of that form.
local function directForm(kinds, result)
    local key = kinds .. result
    if directForms[key] then return directForms[key] end
    local names, tests = {}, {}
    for i = 1, #kinds do
        names[i] = "a" .. i
        tests[i] = format(checks[sub(kinds, i, i)], names[i], names[i], names[i])
    end
    local list = #names > 0 and ", " .. concat(names, ", ") or ""
    local source = format([[
local thunk, pointer, member, slow, settle, status, boxes, getmeta, type, registry = ...
return function(%s)
    if %s then
        local result = thunk(pointer%s)
        if status[0] == %d then return %s end
        return settle(member, slow%s)
    end
    return slow(%s)
end]], concat(names, ", "), #tests > 0 and concat(tests, " and ") or "true", list, done, results[result], list,
        concat(names, ", "))
    directForms[key] = assert(loadstring(source, "=bindings"))
    return directForms[key]
end

-- A member that turned out to call the scripts back keeps to the usual road from then on. It is stopped
-- where it first reaches for them and run again on the usual road, so what it did before that, which for a
-- reader or a field is at most a computation, happens twice on that one call.
local function demote(member)
    local road = direct[member]
    direct[member] = nil
    if road.role == "meta" then
        if road.class.meta[road.name] == road.wrapper then road.class.meta[road.name] = road.slow end
    elseif road.class[road.role][road.name] == road.wrapper then
        setMember(road.class, road.role, road.name, road.slow)
    end
end

-- Only right after its C function, whose status is then its own.
local function settle(member, slow, ...)
    local code = status[0]
    status[0] = done
    if code == pending then return takeResult() end
    if code == failed then return raiseError(member) end
    if code == reachedScripts and direct[member] then demote(member) end
    return slow(...)
end

function support.addMember(class, role, name, native, address, ctype, kinds, result, member)
    local found = native
    if address then
        local form = directForm(kinds, result)
        -- The interface converts a pointer in compiled code, but not a light userdata.
        found = form(ffi.cast(ctypes[ctype], address), ffi.cast(pointerType, member), member, native, settle, status,
            boxMetatables, getmeta, type, registry)
        direct[member] = { class = class, role = tablesByRole[role], name = name, wrapper = found, slow = native }
    end
    if tablesByRole[role] ~= "meta" then return setMember(class, tablesByRole[role], name, found) end
    class.meta[name] = found
    if name == "entry" then class.functions.Items = makeItems(found) end
end

return support, setmetatable({}, { __mode = "v" })
)lua";
