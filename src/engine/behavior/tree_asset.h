#pragma once

#include <map>

#include "engine/behavior/running_tree.h"

/// A stored behaviour tree. It is built once when it is loaded, so a bad one is refused then.
class TreeAsset final : public Asset {
public:
    static void Describe(Description<TreeAsset>& d);

    /// New tasks and new variables.
    Ref<RunningTree> Build();

private:
    /// What the file's names meant when it was loaded.
    class Names final : public Resolver {
    public:
        Ref<Asset> FindAsset(const Kind& kind, std::string_view name) override;
        Tracked& FindObject(std::string_view name) override;

        /// Only while the file is loaded.
        Resolver* loader = nullptr;

    private:
        std::map<std::pair<const Kind*, std::string>, Ref<Asset>> assets_;
        std::map<std::string, Handle<Tracked>> templates_;
    };

    void Learn(const Source& source);

    Json variables_;
    Json root_;
    Json document_;
    Names names_;
};
