/*
 * Writes a two-bone glTF model by hand and decodes it, as JSON with a separate buffer or as one
 * binary file. The constructor fills `buffer` and `json`, which belong together: the offsets in
 * the JSON count on the order in which the buffer is filled. Both ways of decoding end in
 * `DecodeBytes`.
 */
#include "support/arm_model.h"

namespace {

// Copies the values as they lie in memory. `T` is named at each call because it sets the width: 12
// values of `uint16_t` take 24 bytes.
template <class T>
void Append(std::string& bytes, std::initializer_list<T> values) {
    bytes.append(reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(T));
}

FileContent DecodeBytes(const std::string& bytes, const std::string& buffer) {
    Resolver resolver;
    // The callback stands in for the folder: it knows one file, and any other path raises.
    return DecodeModel({"models/arm.gltf", AsBytes(bytes), resolver, [&](std::string_view path) {
                            if (path != "arm.bin") throw Error("there is no file \"{}\"", path);
                            return buffer;
                        }});
}

}  // namespace

ArmModel::ArmModel() {
    // The parts start at these bytes: positions 0, indices 72, bones with weights 96, matrices
    // 144, times 272, rotations 280, end 312. A change of size here moves the offsets in the JSON.
    Append<float>(buffer, {-0.2f, 0, 0, 0.2f, 0, 0, -0.2f, 1, 0, 0.2f, 1, 0, -0.2f, 2, 0, 0.2f, 2, 0});
    Append<uint16_t>(buffer, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4});
    // Eight bytes per vertex, four bone numbers and four weights, hence the stride of 8. The lower
    // two vertices follow the shoulder and the rest the elbow, where 255 normalises to a full
    // weight of 1.
    for (const uint8_t bone : {0, 0, 1, 1, 1, 1}) Append<uint8_t>(buffer, {bone, 0, 0, 0, 255, 0, 0, 0});
    // Inverse bind matrices, column by column. The elbow rests at y = 1, so its matrix moves by
    // -1.
    for (const float y : {0.0f, -1.0f}) Append<float>(buffer, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, y, 0, 1});
    // The times 0 and 1, then no rotation and a quarter turn about z, as 0.70711 is the sine and
    // cosine of 45 degrees.
    Append<float>(buffer, {0, 1, 0, 0, 0, 1, 0, 0, 0.70711f, 0.70711f});
    json = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1]}],
        "nodes": [{"name": "skin", "mesh": 0, "skin": 0}, {"name": "shoulder", "children": [2]},
                  {"name": "elbow", "translation": [0, 1, 0]}],
        "skins": [{"joints": [1, 2], "inverseBindMatrices": 4}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 2, "WEIGHTS_0": 3},
                                    "indices": 1, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
        "animations": [{"name": "bend", "extras": {"loop": false}, "samplers": [{"input": 5, "output": 6}],
                        "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]}],
        "buffers": [{"uri": "arm.bin", "byteLength": 312}],
        "bufferViews": [{"buffer": 0, "byteLength": 312},
                        {"buffer": 0, "byteOffset": 96, "byteLength": 48, "byteStride": 8}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 6},
            {"bufferView": 0, "byteOffset": 72, "componentType": 5123, "type": "SCALAR", "count": 12},
            {"bufferView": 1, "componentType": 5121, "type": "VEC4", "count": 6},
            {"bufferView": 1, "byteOffset": 4, "componentType": 5121, "normalized": true, "type": "VEC4", "count": 6},
            {"bufferView": 0, "byteOffset": 144, "componentType": 5126, "type": "MAT4", "count": 2},
            {"bufferView": 0, "byteOffset": 272, "componentType": 5126, "type": "SCALAR", "count": 2},
            {"bufferView": 0, "byteOffset": 280, "componentType": 5126, "type": "VEC4", "count": 2}]})";
}

FileContent ArmModel::Decode() const { return DecodeBytes(json, buffer); }

FileContent ArmModel::DecodeBinary(size_t missing) const {
    constexpr std::string_view kUri = R"("uri": "arm.bin",)";
    std::string text = json;
    // A binary file carries the buffer itself, so the JSON must not name a file for it.
    text.erase(text.find(kUri), kUri.size());
    // Chunks must end on a multiple of 4, and JSON is padded with spaces. The buffer's 312 bytes
    // fit already.
    text.resize((text.size() + 3) / 4 * 4, ' ');

    std::string file = "glTF";
    // The total counts 12 bytes of file header and 8 for each of the two chunk headers, 28 in all.
    // It is written before the cut below, so a shortened file still claims its full length.
    Append<uint32_t>(file, {2, uint32_t(28 + text.size() + buffer.size()), uint32_t(text.size())});
    file += "JSON" + text;
    Append<uint32_t>(file, {uint32_t(buffer.size()), 0x004E4942});
    file += buffer;
    return DecodeBytes(file.substr(0, file.size() - missing), "");
}
