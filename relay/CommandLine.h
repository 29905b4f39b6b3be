#pragma once
// The options that tramlex and kernel-console share.

#include <string_view>

namespace relay {

// -h or --help: the program prints its usage on standard output and ends with status 0.
inline bool IsHelpOption(std::string_view argument) {
    return argument == "-h" || argument == "--help";
}

// A word that starts with '-' is an option; the programs take no other than the help option.
inline bool IsOption(std::string_view argument) {
    return argument.starts_with('-');
}

} // namespace relay
