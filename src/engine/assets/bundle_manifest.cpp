/*
 * Turns the dependency lists of a build into JSON and back, stored as the single file of a bundle.
 * `Read` gives either a whole manifest or null, and the other methods answer from the map.
 */
#include "engine/assets/bundle_manifest.h"

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"

Ref<BundleManifest> BundleManifest::Read(const std::string& path, Action whenDamaged) {
    try {
        const BundleFile bundle(path);
        // Refused with a plain `Error`, as the bundle itself is sound, so `whenDamaged` does not
        // run.
        if (bundle.paths().size() != 1) throw Error("it holds something else");
        const Json json = Json::Parse(bundle.Read(0));
        auto manifest = MakeRef<BundleManifest>();
        for (const auto& [name, list] : json.AsObject()) {
            // Makes the entry even if the list is empty, so a bundle without dependencies still
            // appears in `BundleNames`.
            std::vector<std::string>& needed = manifest->dependencies[name];
            for (const Json& item : list.AsArray()) needed.push_back(item.AsText());
            if (std::ranges::find(needed, name) != needed.end()) throw Error("{} depends on itself", name);
        }
        return manifest;
    } catch (const Error& error) {
        Log::Error("cannot read the dependency manifest {}: {}", path, error.what());
        if (whenDamaged && dynamic_cast<const DamagedBundle*>(&error)) whenDamaged();
        return nullptr;
    }
}

PackedFile BundleManifest::Pack() const {
    Json::Members members;
    for (const auto& [name, needed] : dependencies)
        members.emplace_back(name, Json::Array(needed.begin(), needed.end()));
    return {"manifest.json", Json(std::move(members)).Dump()};
}

std::vector<std::string> BundleManifest::BundleNames() const {
    std::vector<std::string> names;
    names.reserve(dependencies.size());
    for (const auto& [name, needed] : dependencies) names.push_back(name);
    return names;
}

// Nothing is worked out here: whoever fills `dependencies` must already have put in the indirect
// ones, in the right order.
std::vector<std::string> BundleManifest::DependenciesOf(const std::string& bundle) const {
    const auto found = dependencies.find(bundle);
    return found == dependencies.end() ? std::vector<std::string>() : found->second;
}
