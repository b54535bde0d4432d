#pragma once

#include <string>
#include <typeinfo>

/// The root of everything that has an identity: what a `Handle` or a `Ref` can point to.
class Object {
public:
    virtual ~Object() = default;
};

/// A class's name as written in the code, without its namespace.
std::string TypeName(const std::type_info& type);

[[noreturn]] void ThrowMissingObject(bool destroyed);
