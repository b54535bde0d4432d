#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

/// Reads a program's arguments into variables. A name without dashes is a positional argument.
class CommandLine {
public:
    CommandLine(const std::string& program, const std::string& description);
    ~CommandLine();

    void Flag(const std::string& name, bool& value, const std::string& help);
    /// Text that the help prints after the options.
    void Footer(const std::string& text);
    /// `T` is a string or a list of them, or an optional `double`, `int` or `uint64_t`.
    template <class T>
    void Option(const std::string& name, const std::string& placeholder, T& value, const std::string& help);

    /// False when the arguments only asked for help, which has been printed. Throws for unusable ones.
    bool Parse(int argc, const char* const* argv);

private:
    std::unique_ptr<CLI::App> parser_;
};
