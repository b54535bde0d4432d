#pragma once

#include "engine/behavior/running_tree.h"

/// Makes a tree from {"variables", "root"} in two passes, so that a field can name any task of the tree.
class TreeBuilder final : public Resolver {
public:
    static Ref<RunningTree> Build(const Source& document);
    /// The builder that is reading `source`. Throws when that is no tree's file.
    static TreeBuilder& Of(const Source& source);

    Variables& variables() { return tree_->variables; }
    /// Throws unless exactly one task has that name.
    Ref<Task> FindTask(std::string_view name) const;

    Ref<Asset> FindAsset(const Kind& kind, std::string_view name) override { return outside_.FindAsset(kind, name); }
    Tracked& FindObject(std::string_view name) override { return outside_.FindObject(name); }

private:
    explicit TreeBuilder(Resolver& outside) : outside_(outside) {}

    int MakeTasks(const Source& source, int parent, int indexInParent);
    void ReadFields(const Source& source, int index);

    Resolver& outside_;
    Ref<RunningTree> tree_ = MakeRef<RunningTree>();
};
