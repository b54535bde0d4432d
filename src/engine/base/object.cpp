/*
 * Turns type information into readable class names and throws the errors for missing objects.
 */
#include "engine/base/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/error.h"

std::string TypeName(const std::type_info& type) {
    // The demangled text is allocated with malloc, hence std::free; on failure it is null and the
    // raw name is used.
    const std::unique_ptr<char, decltype(&std::free)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    const std::string name = full ? full.get() : type.name();
    // Searching back from the first '<' skips separators inside template arguments:
    // "A::List<B::C>" gives "List<B::C>".
    const size_t separator = name.rfind("::", name.find('<'));
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

void ThrowMissingObject(bool destroyed) {
    throw Error(destroyed ? "the object has been destroyed" : "an object is needed, but there is none");
}
