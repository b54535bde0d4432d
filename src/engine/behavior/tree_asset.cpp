/*
 * Keeps a tree as JSON and builds a fresh running tree from it on demand. Learn makes a trial
 * build while the loader is at hand, which refuses a bad file and records each asset and template
 * that was looked up. Later builds answer the same names from those records, without the loader.
 */
#include "engine/behavior/tree_asset.h"

#include "engine/behavior/tree_builder.h"

void TreeAsset::Describe(Description<TreeAsset>& d) {
    d.Field("variables", &TreeAsset::variables_).Field("root", &TreeAsset::root_).Check(&TreeAsset::Learn);
}

void TreeAsset::Learn(const Source& source) {
    names_.loader = &source.resolver();
    // Clears the pointer even when the trial build throws, since the loader is only borrowed.
    const ScopeExit forget([this] { names_.loader = nullptr; });
    TreeBuilder::Build(Source(source, names_));
    document_.Set("root", std::move(root_));
    if (!variables_.IsNull()) document_.Set("variables", std::move(variables_));
}

Ref<RunningTree> TreeAsset::Build() { return TreeBuilder::Build(Source(document_, name, names_)); }

Ref<Asset> TreeAsset::Names::FindAsset(const Kind& kind, std::string_view name) {
    Ref<Asset>& asset = assets_[{&kind, std::string(name)}];
    if (loader) asset = loader->FindAsset(kind, name);
    return asset;
}

Tracked& TreeAsset::Names::FindObject(std::string_view name) {
    Handle<Tracked>& object = templates_[std::string(name)];
    if (loader) object = &loader->FindObject(name);
    if (!object) throw Error("the template \"{}\" has been unloaded", name);
    return *object;
}
