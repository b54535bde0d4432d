/*
 * Turns loose content files into bundles and notes on the way what is wrong with them.
 * LoadedContent decodes every file and finds its kind; BundlePlan uses the kinds and the links
 * between files to choose bundles, then composes them with their index and dependencies. Files are
 * passed around as numbers that the AssetStore gives out. The plan relies on each file having a
 * kind, so PackAssets throws the gathered problems before it makes one. Built-in content takes a
 * shorter way: it is checked alike but packed into a single bundle.
 */
#include "pack/asset_bundles.h"

#include <algorithm>
#include <ranges>

#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/text.h"
#include "resources/bundle_names.h"
#include "resources/mapping_data.h"

namespace {

using Res::BundleNameVariant;

// The packer writes this file itself, so content that brings its own is refused.
constexpr std::string_view kIndexFile = "AssetBundleInfoManifest.json";

// Copies any range of text into the vector of strings that the AssetStore constructor is given.
template <std::ranges::range Range>
std::vector<std::string> Texts(Range&& range) {
    return {range.begin(), range.end()};
}

/// Content as it lies in its folders, every file of it loaded.
class LoadedContent final : public AssetStore {
public:
    // `files` is kept by reference and read again while bundles are composed, so it must outlive
    // this object.
    LoadedContent(const FileSet& files, std::string_view heading, Problems& problems)
        : AssetStore(Texts(std::views::keys(files))), files_(files), variants_(files.size()) {
        ForgetSurvivors();
        problems.CheckNames(heading, files);
        // Each file has its own Check call, so a refused one leaves its variant empty and the rest
        // are still looked at.
        for (size_t file = 0; file < fileCount(); ++file)
            problems.Check(heading, [&] { variants_[file] = Check(file); });
    }
    // Unloading happens here because, once the base's destructor runs, the Read below and `files_`
    // are gone.
    ~LoadedContent() override { AssetStore::Unload(true); }

    std::string Read(size_t file) const override { return files_.at(PathOf(file)); }
    /// The kind of the main thing in the file; none when the file was refused.
    std::optional<BundleNameVariant> VariantOf(size_t file) const { return variants_[file]; }

private:
    // The order of the tests decides: a root makes the file a template whatever else it holds, and
    // otherwise the first asset stands for the whole file. Errors thrown here end up in
    // `problems`.
    BundleNameVariant Check(size_t file) {
        const FileContent& content = Decode(file);
        if (content.root) return BundleNameVariant::template_;
        if (content.assets.empty()) {
            if (!IsScene(file)) throw Error("{}: it holds nothing", PathOf(file));
            CheckScene(file);
            return BundleNameVariant::scene;
        }
        const Asset& asset = *content.assets.front();
        // The cast also accepts classes derived from DataAsset, which the comparison by exact
        // class name further down would not recognise.
        if (dynamic_cast<const DataAsset*>(&asset)) return BundleNameVariant::scriptObject;
        const std::string className = TypeName(typeid(asset));
        return className == "Font" ? BundleNameVariant::ttf : Res::VariantOfClass(className);
    }

    const FileSet& files_;
    std::vector<std::optional<BundleNameVariant>> variants_;
};

/// Decides which bundle each file goes into, and what follows from that.
class BundlePlan {
public:
    // Takes two passes, since a file may be used by one that comes later. A text used only beside
    // others gets no bundle here; FilesOf adds it to its user's bundle. If some file also names
    // it, it gets a bundle of its own as well.
    explicit BundlePlan(LoadedContent& content) : content_(content) {
        std::set<size_t> named;
        std::set<size_t> beside;
        for (size_t file = 0; file < content.fileCount(); ++file) {
            const AssetStore::Uses& uses = content.UsesOf(file);
            named.insert(uses.named.begin(), uses.named.end());
            beside.insert(uses.beside.begin(), uses.beside.end());
        }
        for (size_t file = 0; file < content.fileCount(); ++file) {
            // A model's buffer travels with the model only.
            const bool attachment = beside.contains(file) && !named.contains(file);
            const std::optional<BundleNameVariant> variant = content.VariantOf(file);
            if (variant && !(attachment && variant == BundleNameVariant::text)) Place(file, *variant);
        }
    }

    /// Adds a text that the packer itself has written.
    void AddText(std::string_view path, std::string text) {
        // Written texts enter neither `homes_` nor `bundlesByAsset_`, so the index does not list
        // them and no bundle depends on them.
        const std::string bundle = Res::BundleNameFor(Res::CutName(path), BundleNameVariant::text);
        bundles_[bundle].written.push_back({std::string(path), std::move(text)});
    }

    /// The only file of its name is listed with its bundle's whole name, so that every kind in it is found.
    Json Index() const {
        Json::Array list;
        for (const auto& [name, bundles] : bundlesByAsset_) {
            // An asset "hero" that exists both as template and as image lies in two bundles and is
            // listed as plain "hero".
            const Json bundleName = bundles.size() == 1 ? *bundles.begin() : name;
            list.emplace_back(Json::Members{{"bundleName", bundleName}, {"assets", Json::Array{name}}});
        }
        return Json::Members{{"assetBundleInfoList", std::move(list)}};
    }

    FileSet Compose() const {
        FileSet composed;
        BundleManifest manifest;
        for (const auto& [name, bundle] : bundles_) {
            composed[name] = BundleFile::Compose(FilesOf(bundle));
            // Starting with the bundle's own name keeps it out of its own list when files name
            // each other in a circle.
            std::set<std::string> seen{name};
            AddDependencies(name, seen, manifest.dependencies[name]);
        }
        composed[std::string(Res::kManifestBundle)] = BundleFile::Compose({manifest.Pack()});
        return composed;
    }

private:
    struct PlannedBundle {
        std::vector<size_t> files;
        std::vector<PackedFile> written;
    };

    void Place(size_t file, BundleNameVariant variant) {
        const std::string name(Res::CutName(content_.PathOf(file)));
        // Files with the same cut name and kind share one bundle. `homes_` remembers the choice
        // for AddDependencies.
        const std::string bundle = homes_[file] = Res::BundleNameFor(name, variant);
        bundles_[bundle].files.push_back(file);
        // Shaders get a bundle but no line in the index.
        if (variant != BundleNameVariant::shader) bundlesByAsset_[name].insert(bundle);
    }

    std::vector<PackedFile> FilesOf(const PlannedBundle& bundle) const {
        std::vector<size_t> numbers = bundle.files;
        // Runs over `bundle.files`, not over `numbers`, which grows inside the loop. The search
        // keeps a buffer shared by two models from being packed twice.
        for (const size_t file : bundle.files) {
            for (const size_t other : content_.UsesOf(file).beside) {
                if (std::ranges::find(numbers, other) == numbers.end()) numbers.push_back(other);
            }
        }
        std::vector<PackedFile> files = bundle.written;
        for (const size_t file : numbers) files.push_back({content_.PathOf(file), content_.Read(file)});
        return files;
    }

    // Walks depth first and adds a bundle after those it needs: if A names B and B names C, the
    // list for A is C, B. `seen` keeps each bundle to one entry and ends circles.
    void AddDependencies(const std::string& name, std::set<std::string>& seen, std::vector<std::string>& order) const {
        for (const size_t file : bundles_.at(name).files) {
            for (const size_t other : content_.UsesOf(file).named) {
                // A named file is never skipped as an attachment, so it has a home once every file
                // has passed its check.
                const std::string& needed = homes_.at(other);
                if (!seen.insert(needed).second) continue;
                AddDependencies(needed, seen, order);
                order.push_back(needed);
            }
        }
    }

    LoadedContent& content_;
    std::map<size_t, std::string> homes_;
    std::map<std::string, PlannedBundle> bundles_;
    std::map<std::string, std::set<std::string>> bundlesByAsset_;
};

/// Lists every picture under its file name.
Json DefaultSpriteMap(LoadedContent& content) {
    Json::Array list;
    for (size_t file = 0; file < content.fileCount(); ++file) {
        // An image file that yields no Sprite is left out of the map.
        if (content.VariantOf(file) != BundleNameVariant::image || !content.Take(file, KindOf<Sprite>(), {})) continue;
        const std::string_view name = AssetNameOf(content.PathOf(file));
        // "ui/icons/star" gets the id "star". Without a slash, rfind gives npos, and npos + 1
        // wraps to 0, which keeps the whole name.
        list.emplace_back(Json::Members{{"id", name.substr(name.rfind('/') + 1)}, {"path", name}});
    }
    return Json::Members{{"list", std::move(list)}};
}

// Stops at the first entry that leads to no Sprite; the caller turns the exception into a noted
// problem.
void CheckSpriteMap(LoadedContent& content, const std::string& text) {
    for (const auto& [id, path] : ResSpriteMappingSettingData::Parse(text).list) {
        if (content.Load(KindOf<Sprite>(), Res::CutName(path))) continue;
        throw Error("{}: {}: there is no Sprite \"{}\"", ResSpriteMappingSettingData::kFile, id, path);
    }
}

}  // namespace

std::string PackBuiltIn(const FileSet& files, Problems& problems) {
    // Made only for its checks. The bundle is composed even if they fail, so the caller must look
    // at `problems` before using it.
    const LoadedContent checked(files, "builtin/", problems);
    std::vector<PackedFile> packed;
    for (const auto& [path, bytes] : files) packed.push_back({path, bytes});
    return BundleFile::Compose(packed);
}

FileSet PackAssets(const FileSet& files, Problems& problems) {
    constexpr std::string_view kHeading = "assets/";
    LoadedContent content(files, kHeading, problems);
    const auto spriteMap = files.find(std::string(ResSpriteMappingSettingData::kFile));
    if (spriteMap != files.end()) problems.Check(kHeading, [&] { CheckSpriteMap(content, spriteMap->second); });
    if (files.contains(std::string(kIndexFile)))
        problems.Add(fmt::format("{}{}: the packer writes this", kHeading, kIndexFile));
    // Also throws what the caller had noted before, so one message covers all content.
    problems.ThrowIfAny();

    BundlePlan plan(content);
    if (spriteMap == files.end()) plan.AddText(ResSpriteMappingSettingData::kFile, DefaultSpriteMap(content).Dump());
    // The index is taken after every content file has been placed, and lists neither itself nor a
    // sprite map made here.
    plan.AddText(kIndexFile, plan.Index().Dump());
    return plan.Compose();
}
