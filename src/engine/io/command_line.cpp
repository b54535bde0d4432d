/*
 * Wraps the CLI11 parser so that its header stays out of the engine's own. Flags and options are
 * bound to the caller's variables, which must therefore live until `Parse` has filled them.
 */
#include "engine/io/command_line.h"

#include <CLI/CLI.hpp>

#include "engine/base/error.h"

CommandLine::CommandLine(const std::string& program, const std::string& description)
    : parser_(std::make_unique<CLI::App>(description, program)) {}

// Defined here because the header only declares `CLI::App`, and deleting it needs the full type.
CommandLine::~CommandLine() = default;

void CommandLine::Flag(const std::string& name, bool& value, const std::string& help) {
    parser_->add_flag(name, value, help);
}

void CommandLine::Footer(const std::string& text) { parser_->footer(text); }

template <class T>
void CommandLine::Option(const std::string& name, const std::string& placeholder, T& value, const std::string& help) {
    CLI::Option* option = parser_->add_option(name, value, help)->type_name(placeholder);
    // Keeps a list option from swallowing the positional arguments behind it: in `--x a b`, only
    // `a` belongs to `--x`.
    if (name.starts_with('-')) option->allow_extra_args(false);
}

using Text = const std::string&;
// The template's body is in this file, so other files can link only against the types listed here.
template void CommandLine::Option(Text, Text, std::string&, Text);
template void CommandLine::Option(Text, Text, std::vector<std::string>&, Text);
template void CommandLine::Option(Text, Text, std::optional<double>&, Text);
template void CommandLine::Option(Text, Text, std::optional<int>&, Text);
template void CommandLine::Option(Text, Text, std::optional<uint64_t>&, Text);

bool CommandLine::Parse(int argc, const char* const* argv) {
    try {
        parser_->parse(argc, argv);
        return true;
    } catch (const CLI::CallForHelp&) {
        // `CallForHelp` derives from `ParseError`, so its handler has to stand first.
        fmt::print("{}", parser_->help());
        return false;
    } catch (const CLI::ParseError& error) {
        throw Error("{} (--help lists the options)", error.what());
    }
}
