#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/bundle_file.h"
#include "engine/base/callback.h"
#include "engine/base/ref.h"

/// Every bundle of a build, and what each of them needs.
class BundleManifest final : public Counted {
public:
    /// None, with a logged error, when the bundle that holds the manifest is missing or damaged; for a damaged
    /// one `whenDamaged` runs too.
    static Ref<BundleManifest> Read(const std::string& path, Action whenDamaged = nullptr);
    /// The one file of that bundle.
    PackedFile Pack() const;

    /// Sorted by name.
    std::vector<std::string> BundleNames() const;
    /// Direct and indirect ones, each after those that it needs itself. Empty for an unknown bundle.
    std::vector<std::string> DependenciesOf(const std::string& bundle) const;

    std::map<std::string, std::vector<std::string>> dependencies;
};
