/*
 * Turns property names into small numbers and keeps a block's values in a short unsorted list that
 * is searched by number. The typed getters all go through `Find`, and loading picks the kind of
 * value from the form of the JSON before it stores it through `Set`, which keeps one entry per id.
 */
#include "engine/render/properties.h"

#include <map>

namespace {

struct PropertyNames {
    // `std::less<>` lets a `string_view` be looked up without making a string first.
    std::map<std::string, int, std::less<>> numbers;
};

Vec4 ReadNumbers(const Source& source) {
    if (source.Count() > 4) throw Error("expected at most 4 numbers");
    // Three numbers get a w of 1 and fewer get 0: [1, 2, 3] becomes (1, 2, 3, 1), but [1, 2]
    // becomes (1, 2, 0, 0).
    Vec4 value(0, 0, 0, source.Count() == 3 ? 1 : 0);
    for (int i = 0; i < static_cast<int>(source.Count()); ++i) value[i] = Read<float>(source.Item(i));
    return value;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) {
    auto& numbers = Service<PropertyNames>().numbers;
    auto found = numbers.find(name);
    // The map's size before the insertion is the new number, so the first name gets 0 and the next
    // 1. Names must not be removed, or a number could be given twice.
    if (found == numbers.end()) found = numbers.emplace(name, static_cast<int>(numbers.size())).first;
    number = found->second;
}

void PropertyBlock::Set(PropertyId id, Value value) {
    for (auto& entry : values_) {
        if (entry.first != id) continue;
        entry.second = std::move(value);
        return;
    }
    values_.emplace_back(id, std::move(value));
}

const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
    for (const auto& [key, value] : values_) {
        if (key == id) return &value;
    }
    return nullptr;
}

template <class T>
T PropertyBlock::Get(PropertyId id) const {
    // `get_if` gives null both for a null pointer and for a value of another type, so either case
    // ends in `T()`.
    const T* value = std::get_if<T>(Find(id));
    return value ? *value : T();
}

Vec4 PropertyBlock::GetVector(PropertyId id) const { return Get<Vec4>(id); }

Color PropertyBlock::GetColor(PropertyId id) const {
    const Vec4 value = GetVector(id);
    return {value.x, value.y, value.z, value.w};
}

Mat4 PropertyBlock::GetMatrix(PropertyId id) const { return Get<Mat4>(id); }

Ref<Texture> PropertyBlock::GetTexture(PropertyId id) const { return Get<Ref<Texture>>(id); }

void PropertyBlock::FillFrom(const PropertyBlock& defaults) {
    for (const auto& [id, value] : defaults.values_) {
        if (!HasProperty(id)) values_.emplace_back(id, value);
    }
}

void Codec<PropertyBlock>::Load(PropertyBlock& block, const Source& source) {
    source.ForEachMember([&](const std::string& name, const Source& value) {
        if (value.json().IsNumber()) {
            block.SetFloat(name, Read<float>(value));
        } else if (value.json().IsArray()) {
            block.SetVector(name, value.Try([&] { return ReadNumbers(value); }));
        } else if (value.json().IsText() && value.Text().starts_with('#')) {
            block.SetColor(name, Read<Color>(value));
        } else {
            block.SetTexture(name, Read<Ref<Texture>>(value));
        }
    });
}
