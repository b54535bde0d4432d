#pragma once

#include <variant>

#include "engine/render/texture.h"

/// The number that stands for a shader property's name in this run.
struct PropertyId {
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    bool operator==(const PropertyId&) const = default;

    int number;
};

/// Values for a shader's uniforms, by name. Numbers, vectors and colours are all kept as four floats,
/// of which the shader takes what it declares. What is absent reads as zero or none.
class PropertyBlock {
public:
    using Value = std::variant<Vec4, Mat4, Ref<Texture>>;

    void SetFloat(PropertyId id, float value) { Set(id, Vec4(value, 0, 0, 0)); }
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetVector(PropertyId id, Vec4 value) { Set(id, value); }
    void SetColor(PropertyId id, Color value) { Set(id, Vec4(value.r, value.g, value.b, value.a)); }
    void SetMatrix(PropertyId id, const Mat4& value) { Set(id, value); }
    void SetTexture(PropertyId id, Ref<Texture> value) { Set(id, std::move(value)); }
    void Set(PropertyId id, Value value);
    void Clear() { values_.clear(); }

    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    int GetInt(PropertyId id) const { return ToInt(GetFloat(id)); }
    Vec4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const;
    Mat4 GetMatrix(PropertyId id) const;
    Ref<Texture> GetTexture(PropertyId id) const;
    bool HasProperty(PropertyId id) const { return Find(id) != nullptr; }
    /// Null when it is absent.
    const Value* Find(PropertyId id) const;
    /// Takes those values of `defaults` that this block lacks.
    void FillFrom(const PropertyBlock& defaults);

    bool empty() const { return values_.empty(); }
    bool operator==(const PropertyBlock&) const = default;

private:
    template <class T>
    T Get(PropertyId id) const;

    std::vector<std::pair<PropertyId, Value>> values_;
};

/// An object of numbers, lists of up to four numbers, "#colours" and names of textures.
template <>
struct Codec<PropertyBlock> {
    static void Load(PropertyBlock& block, const Source& source);
};
