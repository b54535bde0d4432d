#pragma once

#include <unordered_set>

#include "resources/manager.h"

namespace Res::Manager {

/// The bundles that the manager has opened. They carry no counts: each stays until an unload closes it.
struct BundleTable {
    /// Opens the bundle unless it has an entry. True when it had none.
    bool Open(const std::string& name);
    /// The bundle's dependencies and then the bundle. Throws when there is no manifest.
    static std::vector<std::string> WithDependencies(const std::string& name);

    /// An entry is none when its file could not be opened.
    std::map<std::string, Ref<Bundle>> bundles;
    /// The bundles all of whose dependencies are open.
    std::unordered_set<std::string> ab_loaded_deps;
    Ref<BundleManifest> manifest;
};

/// The bundles that a chapter depends on, and then its own.
std::vector<std::string> ChapterBundles(int chapter);

}  // namespace Res::Manager
