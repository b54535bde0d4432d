/*
 * Reads a JSON document as a chain of places that link back to the file at the top. Typed reads
 * run inside Try, which turns a plain error into a SourceError, and Place() climbs the links to
 * say where it happened.
 */
#include "engine/base/source.h"

Ref<Asset> Resolver::FindAsset(const Kind&, std::string_view name) { throw Error("there is no asset \"{}\"", name); }

Tracked& Resolver::FindObject(std::string_view name) { throw Error("there is no template \"{}\"", name); }

void Source::Fail(std::string_view reason) const { throw SourceError("{}: {}", Place(), reason); }

const std::string& Source::Text() const {
    return Try([&]() -> const std::string& { return json_.AsText(); });
}

std::optional<Source> Source::Find(std::string_view key) const {
    for (const auto& [name, value] : Members()) {
        if (name == key) return Source(value, *this, name, -1);
    }
    return std::nullopt;
}

Source Source::Member(std::string_view key) const {
    if (const std::optional<Source> member = Find(key)) return *member;
    Fail(fmt::format("\"{}\" is missing", key));
}

size_t Source::Count() const {
    return Try([&] { return json_.AsArray().size(); });
}

Source Source::Item(size_t index) const {
    // Count() also rejects a value that is not a list. Item 2 of a two-item list fails with
    // "expected at least 3 items".
    if (index >= Count()) Fail(fmt::format("expected at least {} items", index + 1));
    return {json_.AsArray()[index], *this, {}, static_cast<int>(index)};
}

const Json::Members& Source::Members() const {
    return Try([&]() -> const Json::Members& { return json_.AsObject(); });
}

std::string Source::Place() const {
    if (!parent_) return std::string(name_);
    // Gives "a.json: path.to[2]": a colon after the file, a dot before a deeper key, nothing
    // before a deeper index.
    const char* separator = !parent_->parent_ ? ": " : index_ < 0 ? "." : "";
    return parent_->Place() + separator + (index_ < 0 ? std::string(name_) : fmt::format("[{}]", index_));
}
