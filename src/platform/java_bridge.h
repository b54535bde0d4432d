#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

/// The first alternative is the result of a method that has none.
using JavaValue = std::variant<std::monostate, bool, int, std::string>;

struct JavaCall {
    enum class Target {
        Activity,  ///< An instance method of the current activity.
        Class,     ///< A static method of the class.
        /// A static method, called through an instance of the class that is made for this call with no
        /// arguments, and is released whether or not the call fails.
        NewInstance,
    };

    Target target = Target::Activity;
    std::string_view className;
    std::string_view method;
    std::vector<JavaValue> arguments;
};

/// The way to the Android side of the app, and all that a phone port has to supply. Answers that
/// come later go through `PostSdkMessage`.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    /// Throws when the class or the method is missing, or the method fails.
    virtual JavaValue Call(const JavaCall& call) = 0;

    /// The desktop stand-in, until another is installed.
    static JavaBridge& Current();
    static void Install(std::unique_ptr<JavaBridge> bridge);
};

/// Something whose methods are called by name, through the current bridge.
struct JavaTarget {
    template <class... Args>
    JavaValue Call(std::string_view method, const Args&... arguments) const {
        return JavaBridge::Current().Call({target, className, method, {JavaValue(arguments)...}});
    }

    JavaCall::Target target;
    std::string_view className;
};

constexpr JavaTarget kActivity{JavaCall::Target::Activity};

// Both throw for a result of another type. No result counts as the empty text.
std::string TextOf(JavaValue result);
bool BoolOf(const JavaValue& result);

}  // namespace Platform
