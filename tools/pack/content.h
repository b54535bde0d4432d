#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/error.h"

/// Files by their path.
using FileSet = std::map<std::string, std::string>;

/// The files below one sub-folder of the content folders, in which a later folder overrides an earlier one.
/// Hidden files are left out.
FileSet ReadContent(const std::vector<std::string>& folders, const std::string& subFolder);

/// Gathers what is wrong with the content, so that one run shows all of it.
class Problems {
public:
    /// Notes the error that ends `work`, if one does, under a heading.
    template <class Work>
    void Check(std::string_view heading, Work&& work) {
        try {
            work();
        } catch (const std::exception& error) {
            Add(fmt::format("{}{}", heading, error.what()));
        }
    }

    /// A file that many others name is reported once.
    void Add(std::string problem);
    /// Names differ from each other by more than letter case, which loading ignores.
    void CheckNames(std::string_view heading, const FileSet& files);
    /// One line for each problem.
    void ThrowIfAny() const;

private:
    std::vector<std::string> lines_;
};
