/*
 * Reads content from layered folders into one map by path, and collects problems without repeats,
 * in the order found, until ThrowIfAny turns them into a single error.
 */
#include "pack/content.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/text.h"
#include "engine/io/files.h"

FileSet ReadContent(const std::vector<std::string>& folders, const std::string& subFolder) {
    FileSet files;
    for (const std::string& folder : folders) {
        const std::filesystem::path root = std::filesystem::path(folder) / subFolder;
        // A content folder need not have every sub-folder.
        if (!is_directory(root)) continue;
        for (const std::string& path : Files::List(root)) {
            // The added slash lets one test find a hidden file at the top, ".x", as well as
            // anything inside a hidden folder, "a/.b/c".
            if (!Contains("/" + path, "/.")) files[path] = Files::Read(root / path);
        }
    }
    return files;
}

void Problems::Add(std::string problem) {
    if (std::ranges::find(lines_, problem) == lines_.end()) lines_.push_back(std::move(problem));
}

void Problems::CheckNames(std::string_view heading, const FileSet& files) {
    FileSet byLowerCase;
    for (const auto& [path, bytes] : files) {
        const auto [twin, added] = byLowerCase.try_emplace(ToLower(path), path);
        if (!added) Add(fmt::format("{}{}: only letter case tells it from {}", heading, path, twin->second));
    }
}

void Problems::ThrowIfAny() const {
    if (!lines_.empty()) throw Error("{}", fmt::join(lines_, "\n"));
}
