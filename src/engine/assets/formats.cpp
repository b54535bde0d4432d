/*
 * Keeps one table of decoders by file extension, filled by `Register` and searched by `Find`.
 */
#include "engine/assets/formats.h"

#include <unordered_map>

#include "engine/base/text.h"

namespace {

struct FormatRegistry {
    std::unordered_map<std::string, AssetFormats::Decoder> byExtension;
};

}  // namespace

// A second registration replaces the first. The extension is stored as given, so one with capitals
// would never be found.
void AssetFormats::Register(std::string_view extension, Decoder decode) {
    Service<FormatRegistry>().byExtension[std::string(extension)] = decode;
}

AssetFormats::Decoder AssetFormats::Find(std::string_view path) {
    // The last full stop counts: "hero.walk.GLB" is looked up as ".glb".
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return nullptr;
    const auto& byExtension = Service<FormatRegistry>().byExtension;
    const auto found = byExtension.find(ToLower(path.substr(dot)));
    return found == byExtension.end() ? nullptr : found->second;
}
