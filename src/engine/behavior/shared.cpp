/*
 * Stores variables by name and binds the fields of tasks to them. BoundVariable tells from the
 * JSON whether a field is a binding, and looks its name up among the globals or in the variables
 * of the tree being built. When it returns null, the codec reads a value written in place.
 */
#include "engine/behavior/shared.h"

#include "engine/behavior/tree_builder.h"

void Variables::Set(const std::string& name, Ref<SharedVariable> variable) {
    const SharedVariable& given = *variable;
    Ref<SharedVariable>& present = byName_[name];
    // A new name keeps the very object passed in, so the copy below is then onto itself.
    if (!present) present = variable;
    SharedVariable& target = *present;
    if (typeid(target) != typeid(given)) throw Error("the variable \"{}\" is a {}", name, TypeName(typeid(target)));
    target.CopyFrom(given);
}

Variables& GlobalVariables() { return Service<Variables>(); }

Ref<SharedVariable> detail::BoundVariable(const Source& source, const Kind& kind) {
    const bool isGlobal = source.json().Find("global") != nullptr;
    if (!isGlobal && !source.json().Find("variable")) return nullptr;
    if (source.json().AsObject().size() != 1) throw Error("a binding holds nothing but the variable's name");

    const std::string& name = source.Member(isGlobal ? "global" : "variable").Text();
    Variables& variables = isGlobal ? GlobalVariables() : TreeBuilder::Of(source).variables();
    // A global comes into being at its first binding, with its default value; a tree's variable
    // must already be there.
    if (isGlobal && kind.make && !variables.Find(name)) variables.Set(name, static_cast<SharedVariable*>(kind.make()));

    Ref<SharedVariable> variable = variables.Find(name);
    if (!variable) throw Error("there is no variable \"{}\"", name);
    if (!kind.isInstance(*variable)) throw Error("the variable \"{}\" is no {}", name, kind.name);
    return variable;
}

void Codec<SharedAny>::Load(SharedAny& field, const Source& source) {
    field.variable = detail::BoundVariable(source, KindOf<SharedVariable>());
    if (!field.variable) Read(source, field.variable);
}
