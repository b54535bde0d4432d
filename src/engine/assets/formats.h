#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/source.h"

class SceneObject;

/// A file of content while it is decoded. Nothing here outlives the decoder's call.
struct AssetFile {
    std::string_view path;  ///< With its extension: "models/hero.glb".
    ByteView bytes;
    /// Finds the other assets that the file names. The packer makes dependencies of what is asked for.
    Resolver& resolver;
    /// The bytes of another file, by a path from this file's folder ("hero.bin"). Throws when there is none.
    std::function<std::string(std::string_view relativePath)> readBeside;
};

/// Everything that one file holds. It is decoded once and then shared.
struct FileContent {
    /// A request for "models/hero" takes the first asset of the kind asked for, so a picture gives both
    /// its texture and its sprite. A request for "models/hero#walk" takes the first such with that `name`.
    /// An asset left without a name gets the file's.
    std::vector<Ref<Asset>> assets;
    /// The file as a template (`NewTemplate`), if it is one. The loader destroys it when it is unloaded.
    Handle<SceneObject> root;
};

/// The file formats that assets come in. A JSON file needs no format of its own: with a "kind" it is
/// an asset of that registered kind, read through its description. A file of no format is a `TextAsset`.
namespace AssetFormats {

/// Throws to refuse the file, and the loader adds the file's path. It destroys a template that it began.
using Decoder = FileContent (*)(const AssetFile& file);

/// `extension` is in lower case, with its dot: `AssetFormats::Register(".png", DecodePicture)`.
void Register(std::string_view extension, Decoder decode);
/// The decoder for the extension of `path`, in any letter case. Null when there is none.
Decoder Find(std::string_view path);

}  // namespace AssetFormats
