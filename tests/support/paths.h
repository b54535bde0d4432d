#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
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

/// A program that runs beside the test. One that is still running when this ends is killed.
class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string>& arguments, const std::string& inputFile = "/dev/null");
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();

    /// False when the program ends, or `limit` passes, before its output holds `text`.
    bool AwaitOutput(std::string_view text, std::chrono::seconds limit);
    void Signal(int signal) const;
    /// None when it is still running after `limit`.
    std::optional<ProgramResult> AwaitEnd(std::chrono::seconds limit);

private:
    std::string Output() const;

    TempFolder folder_;
    int child_ = 0;
    std::optional<int> status_;
};
