#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/asset.h"
#include "engine/base/error.h"
#include "engine/base/handle.h"
#include "engine/base/json.h"

class Kind;

/// Turns the names that a file gives into the things they mean. Each function throws when it cannot.
class Resolver {
public:
    virtual ~Resolver() = default;
    /// An asset of `kind`, or of a kind derived from it.
    virtual Ref<Asset> FindAsset(const Kind& kind, std::string_view name);
    /// A scene object: a template by its asset name.
    virtual Tracked& FindObject(std::string_view name);
};

/// An error that already says in which file and where in it.
class SourceError : public Error {
public:
    using Error::Error;
};

/// A place in a JSON file that is being loaded. It points to the place that it came from, so it is
/// passed down and never stored.
class Source {
public:
    Source(const Json& json, std::string_view file, Resolver& resolver)
        : json_(json), name_(file), resolver_(resolver) {}
    /// The same place, with another meaning for names.
    Source(const Source& place, Resolver& resolver)
        : json_(place.json_), parent_(place.parent_), name_(place.name_), index_(place.index_), resolver_(resolver) {}

    const Json& json() const { return json_; }
    Resolver& resolver() const { return resolver_; }

    /// Throws "file: path.to[2].place: reason".
    [[noreturn]] void Fail(std::string_view reason) const;

    /// Runs `read` and gives this place to an error that has none.
    template <class Read>
    decltype(auto) Try(Read&& read) const {
        try {
            return read();
        } catch (const SourceError&) {
            throw;
        } catch (const std::exception& error) {
            Fail(error.what());
        }
    }

    const std::string& Text() const;
    /// The member `key` of this object, if it has one.
    std::optional<Source> Find(std::string_view key) const;
    /// The member `key`, which must be there.
    Source Member(std::string_view key) const;
    /// The length of this list.
    size_t Count() const;
    Source Item(size_t index) const;

    /// Calls `visit(key, source)` for each member of this object.
    template <class Visit>
    void ForEachMember(Visit&& visit) const {
        for (const auto& [key, value] : Members()) visit(key, Source(value, *this, key, -1));
    }

    /// Calls `visit(source)` for each item of this list.
    template <class Visit>
    void ForEachItem(Visit&& visit) const {
        for (size_t i = 0; i < Count(); ++i) visit(Item(i));
    }

private:
    Source(const Json& json, const Source& parent, std::string_view key, int index)
        : json_(json), parent_(&parent), name_(key), index_(index), resolver_(parent.resolver_) {}

    const Json::Members& Members() const;
    std::string Place() const;

    const Json& json_;
    const Source* parent_ = nullptr;
    std::string_view name_;  ///< The key in the parent; at the top, the file.
    int index_ = -1;
    Resolver& resolver_;
};
