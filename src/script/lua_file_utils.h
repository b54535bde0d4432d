#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/ref.h"

class Bundle;

/// The script source store. In bundle mode it answers from memory; otherwise from loose files.
class LuaFileUtils {
public:
    static LuaFileUtils& Instance();
    static std::string_view GetOSDir();

    /// Stores every source of a script bundle, and unloads it. No bundle adds nothing.
    void AddSearchBundle(Ref<Bundle> bundle);
    /// Stores one asset of a script bundle under its module path, over any earlier source of that path.
    /// Throws when it is the configuration script and cannot be decrypted.
    void AddSource(std::string_view assetName, std::string bytes);

    /// The source of a module path, in which "/" separates the folders.
    std::optional<std::string> ReadFile(std::string_view fileName) const;
    std::optional<std::string> ReadZipFile(std::string_view fileName) const;
    /// The first loose file that a search path leads to. A rooted path is not searched for.
    std::optional<std::string> FindFile(std::string_view fileName) const;
    /// Where a missing module was looked for.
    std::string FindFileError(std::string_view fileName) const;

    /// A search path holds "?" where the module path goes. False when it is listed already.
    bool AddSearchPath(const std::string& path, bool front = false);
    bool RemoveSearchPath(const std::string& path);

    /// Leaves the store empty and out of bundle mode.
    void Dispose() { *this = {}; }

    /// Bundle mode.
    bool beZip = false;

private:
    std::vector<std::string> searchPaths;
    std::unordered_map<std::string, std::string> zipMap;
};
