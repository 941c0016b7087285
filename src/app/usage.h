#pragma once

#include <string>
#include <string_view>

namespace saldovyn {

// `saldovyn --help`: how to start the window, the command runner and the
// version query, then every command of the table with its argument keys. In
// Swedish with English alongside: the interface is Swedish, but scripts and
// their authors may not be.
std::string help_text();

// The short form that goes to standard error with a usage error.
std::string usage_text();

// How the process was asked to start.
enum class StartMode { Window, Call, Help, Version, BadUsage };

struct Invocation {
    StartMode mode = StartMode::Window;
    std::string bad_option;  // set for BadUsage
};

// Reads the options before anything starts. Qt's own standard options (for
// example `-session`, which a session manager adds when it restores the
// window) are left for the window shell; any other option is a usage error.
Invocation parse_invocation(int argc, char** argv);

}  // namespace saldovyn
