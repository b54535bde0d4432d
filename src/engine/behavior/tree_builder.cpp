/*
 * Turns a tree's JSON into a flat list of nodes in depth-first order. Variables come first, then
 * MakeTasks creates and names all tasks, and only then does ReadFields load their fields, so that
 * bindings and links to later tasks resolve. The builder poses as the document's resolver, which
 * is how codecs reach it through Of; assets and objects are passed on to the resolver outside.
 */
#include "engine/behavior/tree_builder.h"

namespace {

Ref<Task> MakeTask(const Kind& kind) {
    // Owned here until the cast has proved it a task, so an object of another kind is deleted when
    // this throws.
    std::unique_ptr<Object> made(kind.make ? kind.make() : nullptr);
    if (!dynamic_cast<Task*>(made.get())) throw Error("a {} is no task", kind.name);
    return static_cast<Task*>(made.release());
}

}  // namespace

Ref<RunningTree> TreeBuilder::Build(const Source& document) {
    TreeBuilder builder(document.resolver());
    const Source source(document, builder);
    if (const std::optional<Source> variables = source.Find("variables")) {
        variables->ForEachMember([&](const std::string& name, const Source& variable) {
            variable.Try([&] { builder.variables().Set(name, Read<Ref<SharedVariable>>(variable)); });
        });
    }
    builder.MakeTasks(source.Member("root"), -1, 0);
    builder.ReadFields(source.Member("root"), 0);
    return builder.tree_;
}

TreeBuilder& TreeBuilder::Of(const Source& source) {
    auto* builder = dynamic_cast<TreeBuilder*>(&source.resolver());
    if (!builder) throw Error("this can only be written in a behaviour tree");
    return *builder;
}

int TreeBuilder::MakeTasks(const Source& source, int parent, int indexInParent) {
    const Kind& kind = source.Try([&]() -> const Kind& { return Kinds::Named(source.Member("kind").Text()); });
    const Ref<Task> task = source.Try([&] { return MakeTask(kind); });
    // Set in this pass already, because FindTask compares names while the fields are being read.
    if (const std::optional<Source> name = source.Find("name")) task->name = name->Text();

    const std::optional<Source> children = source.Find("children");
    const int count = children ? static_cast<int>(children->Count()) : 0;
    auto* steering = dynamic_cast<ParentTask*>(task.Get());
    if (!steering && count > 0) source.Fail(fmt::format("a {} has no children", kind.name));
    // A decorator needs exactly one child, while other parents may have none.
    if (steering && (count > steering->MaxChildren() || (task.As<DecoratorTask>() && count == 0))) {
        source.Fail(fmt::format("a {} has one child, not {}", kind.name, count));
    }
    if (steering) steering->childCount_ = count;

    std::vector<RunningTree::Node>& nodes = tree_->nodes_;
    const int index = static_cast<int>(nodes.size());
    nodes.push_back({.task = task, .steering = steering, .parent = parent, .indexInParent = indexInParent});
    for (int i = 0; i < count; ++i) {
        const int child = MakeTasks(children->Item(i), index, i);
        // The node is reached by its index each time, since the recursion appends to the vector
        // and may move its elements.
        nodes[index].children.push_back(child);
    }
    // One past the last descendant. A root with two leaves has index 0 and end 3; its first leaf
    // has index 1 and end 2.
    nodes[index].end = static_cast<int>(nodes.size());
    return index;
}

void TreeBuilder::ReadFields(const Source& source, int index) {
    const RunningTree::Node& node = tree_->nodes_[index];
    Kinds::Named(source.Member("kind").Text())
        .Load(static_cast<Object*>(node.task.Get()), source, {"kind", "children"});
    // Parents are read before their children, so the fields of this task and of all its ancestors
    // are loaded by now.
    if (node.task.As<ConditionalTask>()) tree_->WatchIfAborting(index);
    for (size_t i = 0; i < node.children.size(); ++i) ReadFields(source.Member("children").Item(i), node.children[i]);
}

Ref<Task> TreeBuilder::FindTask(std::string_view name) const {
    Ref<Task> found;
    for (const RunningTree::Node& node : tree_->nodes_) {
        if (node.task->name != name) continue;
        // Tasks may share a name as long as no link asks for it.
        if (found) throw Error("several tasks are named \"{}\"", name);
        found = node.task;
    }
    if (!found) throw Error("no task is named \"{}\"", name);
    return found;
}

Ref<Task> detail::LinkedTask(const Source& source, const Kind& kind) {
    Ref<Task> task = TreeBuilder::Of(source).FindTask(source.Text());
    if (!kind.isInstance(*task)) throw Error("the task \"{}\" is no {}", source.Text(), kind.name);
    return task;
}
