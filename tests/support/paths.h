#pragma once

#include <string>
#include <vector>

/// A file of the repository, or of the build folder.
std::string SourcePath(const std::string& relative);
std::string BuildPath(const std::string& relative);

/// A new folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

struct ProgramResult {
    int status = 0;
    /// Standard output and standard error together.
    std::string output;
};

/// Runs a program to its end.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& inputFile = "/dev/null");
