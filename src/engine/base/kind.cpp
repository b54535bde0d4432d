/*
 * Keeps a registry of kinds, found by name or by type, and fills or copies records by walking a
 * kind's fields. The registry stores addresses and views of names, not copies, so a registered
 * kind must stay in place with its name unchanged. CloseEngineKinds marks whatever is registered
 * at that moment, so it belongs after the engine's registrations and before the game's.
 */
#include "engine/base/kind.h"

#include <algorithm>
#include <typeindex>
#include <unordered_set>

namespace {

struct KindRegistry {
    std::unordered_map<std::string_view, const Kind*> byName;
    std::unordered_map<std::type_index, const Kind*> byType;
    std::unordered_set<const Kind*> ofEngine;
};

}  // namespace

void Kind::Load(void* record, const Source& source, std::initializer_list<std::string_view> reserved) const {
    source.ForEachMember([&](const std::string& key, const Source& value) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) return;
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == key; });
        if (field == fields.end()) value.Fail(fmt::format("{} has no such field", name));
        field->load(record, value);
    });
    // Checks wait until every member is read, so they can compare fields whatever order the source
    // lists them in.
    for (const auto& check : checks) source.Try([&] { check(record, source); });
}

void Kind::Copy(void* to, const void* from, const CopyMap& copies) const {
    for (const Field& field : fields) field.copy(to, from, copies);
}

void Kinds::Register(const Kind& kind) {
    KindRegistry& registry = Service<KindRegistry>();
    // try_emplace leaves an existing entry alone: registering the same kind again passes, while a
    // different kind under a taken name throws before byType is changed.
    if (registry.byName.try_emplace(kind.name, &kind).first->second != &kind) {
        throw Error("two kinds are named {}", kind.name);
    }
    registry.byType[*kind.type] = &kind;
}

const Kind* Kinds::Find(const std::type_info& type) {
    const auto& byType = Service<KindRegistry>().byType;
    const auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second;
}

const Kind& Kinds::Named(std::string_view name) {
    const auto& byName = Service<KindRegistry>().byName;
    if (const auto found = byName.find(name); found != byName.end()) return *found->second;
    throw Error("there is no kind named \"{}\"", name);
}

void Kinds::CloseEngineKinds() {
    KindRegistry& registry = Service<KindRegistry>();
    for (const auto& [name, kind] : registry.byName) registry.ofEngine.insert(kind);
}

bool Kinds::IsEngineKind(const Kind& kind) { return Service<KindRegistry>().ofEngine.contains(&kind); }
