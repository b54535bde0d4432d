/*
 * Tells whether the values on a stack fit a member, and names its parameter and result types, by
 * walking two lists that it keeps only as pointers, so both must outlive the member.
 */
#include "engine/lua/member.h"

namespace Lua {

Member::Member(const Parameter* parameters, const TypeNamer* results) : parameters_(parameters), results_(results) {}

Member::~Member() = default;

bool Member::Accepts(Stack stack) const {
    int count = 0;
    // Ends with `count` at the number of parameters: with two, a third argument is refused below,
    // operators apart.
    for (; parameters_[count].accepts; ++count) {
        if (!parameters_[count].accepts(stack, count + 1)) return false;
    }
    // Lua gives some operators an argument more than they have.
    return stack.Top() <= count || role == Role::Operator;
}

std::vector<std::string> Member::Parameters() const {
    std::vector<std::string> names;
    for (const Parameter* parameter = parameters_; parameter->typeName; ++parameter)
        names.push_back(parameter->typeName());
    return names;
}

std::vector<std::string> Member::Results() const {
    std::vector<std::string> names;
    for (const TypeNamer* result = results_; *result; ++result) names.push_back((*result)());
    return names;
}

}  // namespace Lua
