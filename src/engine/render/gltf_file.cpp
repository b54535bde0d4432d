/*
 * Parses a glTF file from memory and hands out its pictures and numbers with ranges checked. The
 * constructor tests the description, runs the parser and refuses what cannot be supported. After
 * that, `Floats` finds an accessor, gets its bytes through `View` and turns each number into a
 * float by way of `kNumberTypes`. Spans returned by `View` and `Picture` point into `model`, so
 * they last no longer than the `GltfFile`.
 */
#include "engine/render/gltf_file.h"

#include <cstring>

namespace {

// Copies the bytes out because an address within a buffer need not be aligned for `T`. Normalized
// integers are divided by their type's largest value, so an unsigned byte of 51 becomes 51 / 255 =
// 0.2.
template <class T>
float Number(const uint8_t* at, bool normalized) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    const auto number = static_cast<float>(value);
    return normalized && std::is_integral_v<T> ? number / static_cast<float>(std::numeric_limits<T>::max()) : number;
}

struct NumberType {
    int code;
    size_t size;
    float (*read)(const uint8_t* at, bool normalized);
};

constexpr NumberType kNumberTypes[] = {
    {TINYGLTF_COMPONENT_TYPE_BYTE, 1, Number<int8_t>},
    {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 1, Number<uint8_t>},
    {TINYGLTF_COMPONENT_TYPE_SHORT, 2, Number<int16_t>},
    {TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 2, Number<uint16_t>},
    {TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, 4, Number<uint32_t>},
    {TINYGLTF_COMPONENT_TYPE_FLOAT, 4, Number<float>},
};

// Stands in for the parser's image decoder and reports success, so that parsing goes on with the
// picture still encoded. `Picture` makes the same distinction by `bufferView` when it looks for
// the bytes.
bool KeepEncoded(tinygltf::Image* image, int, std::string*, std::string*, int, int, const uint8_t* bytes, int size,
                 void*) {
    // For a picture in a buffer, the range that is given here has not been checked.
    if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
    return true;
}

/// The parser sees no file system, only the files beside the model.
tinygltf::FsCallbacks FilesBeside(const AssetFile& file) {
    // The callbacks get `file` back as their last argument, so it has to stay alive while the
    // parser loads. A file is said to exist without a look; `readBeside` is what fetches it.
    return {[](const std::string&, void*) { return true; }, [](const std::string& path, void*) { return path; },
            [](std::vector<uint8_t>* bytes, std::string*, const std::string& path, void* model) {
                const std::string content = static_cast<const AssetFile*>(model)->readBeside(path);
                bytes->assign(content.begin(), content.end());
                return true;
            },
            nullptr, const_cast<AssetFile*>(&file)};
}

/// The description in a binary file, after checking that both of its chunks lie within it.
std::string_view BinaryDescription(ByteView bytes) {
    constexpr int64_t kFileHeader = 12, kChunkHeader = 8;
    // The chunk's header is checked before its length is read, and the length before the span is
    // made. With a description of 100 bytes, the next chunk is looked for at 12 + 8 + 100 = 120.
    const auto chunkAt = [&](int64_t offset) {
        CheckRange(offset, kChunkHeader, bytes.size());
        uint32_t length = 0;
        std::memcpy(&length, &bytes[offset], sizeof(length));
        CheckRange(offset + kChunkHeader, length, bytes.size());
        return bytes.subspan(offset + kChunkHeader, length);
    };
    const ByteView description = chunkAt(kFileHeader);
    const int64_t next = kFileHeader + kChunkHeader + std::ssize(description);
    if (next < std::ssize(bytes)) chunkAt(next);
    return AsText(description);
}

}  // namespace

GltfFile::GltfFile(const AssetFile& file) {
    const bool binary = AsText(file.bytes).starts_with("glTF");
    // This refuses a nesting so deep that the parser would run out of stack.
    Json::Parse(binary ? BinaryDescription(file.bytes) : AsText(file.bytes));

    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(KeepEncoded, nullptr);
    parser.SetFsCallbacks(FilesBeside(file));
    std::string error, warning;
    const auto size = static_cast<unsigned>(file.bytes.size());
    const bool parsed = binary
                            ? parser.LoadBinaryFromMemory(&model, &error, &warning, file.bytes.data(), size)
                            : parser.LoadASCIIFromString(&model, &error, &warning, AsText(file.bytes).data(), size, "");
    // The parser may report several lines; the first is enough for the message.
    if (!parsed) throw Error("the model is damaged: {}", error.substr(0, error.find('\n')));
    if (!model.extensionsRequired.empty())
        throw Error("the extension {} is not supported", model.extensionsRequired[0]);
}

ByteView GltfFile::View(int bufferView) const {
    const tinygltf::BufferView& view = At(model.bufferViews, bufferView);
    const ByteView buffer = At(model.buffers, view.buffer).data;
    CheckRange(static_cast<int64_t>(view.byteOffset), static_cast<int64_t>(view.byteLength), buffer.size());
    return buffer.subspan(view.byteOffset, view.byteLength);
}

ByteView GltfFile::Picture(int image) const {
    const tinygltf::Image& picture = At(model.images, image);
    return picture.bufferView < 0 ? ByteView(picture.image) : View(picture.bufferView);
}

// Widens whatever the file stores to floats, so callers need not care about the component type.
// `parts` has to match the accessor's type exactly, such as 3 for a VEC3 or 16 for a MAT4.
std::vector<float> GltfFile::Floats(int index, size_t parts) const {
    const tinygltf::Accessor& accessor = At(model.accessors, index);
    const NumberType* type = std::ranges::find(kNumberTypes, accessor.componentType, &NumberType::code);
    if (type == std::end(kNumberTypes) || accessor.sparse.isSparse ||
        tinygltf::GetNumComponentsInType(accessor.type) != static_cast<int>(parts)) {
        throw Error("accessor {} is not of a type that can be used there", index);
    }
    const ByteView bytes = View(accessor.bufferView);
    const size_t element = parts * type->size;
    // A stride of 0 stands for elements packed without gaps, so the element's own size is the
    // least that is used.
    const size_t stride = std::max(At(model.bufferViews, accessor.bufferView).byteStride, element);
    // A count of zero is refused first because `count - 1` would wrap round. The last element
    // needs no padding after it: three elements of 12 bytes at a stride of 16 need 2 * 16 + 12 =
    // 44 bytes, not 48.
    if (accessor.count == 0 || accessor.count > bytes.size() || accessor.byteOffset > bytes.size() ||
        accessor.byteOffset + (accessor.count - 1) * stride + element > bytes.size()) {
        throw Error("accessor {} does not fit its buffer", index);
    }

    std::vector<float> values(accessor.count * parts);
    for (size_t i = 0; i < values.size(); ++i) {
        // `i / parts` picks the element and `i % parts` the number within it. For three floats at
        // a stride of 16, i = 4 is element 1, part 1, at byte 16 + 4 = 20.
        values[i] =
            type->read(&bytes[accessor.byteOffset + i / parts * stride + i % parts * type->size], accessor.normalized);
        if (!std::isfinite(values[i])) throw Error("accessor {} holds something that is no number", index);
    }
    return values;
}
