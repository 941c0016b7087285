/*
 * Decides from the parsed invocation what the process does and turns the outcome into an exit
 * status. Version, help and usage errors are answered before configuration or logging starts. A
 * call parses its arguments, starts the services, dispatches one command and prints the result;
 * the window mode starts the same services and hands over to the shell it was given.
 */
#include "app/run.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "app/commands.h"
#include "app/usage.h"
#include "config/app_config.h"
#include "crypto/secure_wipe.h"
#include "logging/logging.h"

namespace saldovyn {

namespace {

// Neither failure stops the program. The config comes first because init_logging reads it through
// get_config(), which is also why defaults are installed when loading fails.
void start_services() {
    if (auto config = init_config(); !config) {
        std::fprintf(stderr, "Warning: Failed to initialize config: %s. Using defaults.\n",
                     config.error().c_str());
        (void)install_config(AppConfig{});
    }
    if (auto logging = init_logging(get_config()); !logging) {
        std::fprintf(stderr, "Warning: Failed to initialize logging: %s. Logging to stderr only.\n",
                     logging.error().c_str());
        init_stderr_logging();
    }
}

constexpr const char* kUsage = "usage: saldovyn call <command> [<json-object> | -]";

// `saldovyn call <command> [json|-]`: one command through the same dispatcher,
// the result as one line of JSON on stdout (exit 0), an error text on stderr
// (exit 1), bad usage exit 2. "-" reads the arguments from stdin, so secrets
// need not appear on the command line.
int run_call(int argc, char** argv) {
    // The program name, "call" and the command make 3; the optional arguments make 4.
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    const std::string name = argv[2];
    json args = json::object();
    if (argc == 4) {
        std::string text;
        if (std::strcmp(argv[3], "-") == 0) {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            text = argv[3];
        }
        auto parsed = parse_call_arguments(text);
        // Wiped before the outcome is looked at, so a parse error does not leave the text behind
        // either.
        wipe(text);
        if (!parsed.ok()) {
            std::fprintf(stderr, "%s\n(%s)\n", kUsage, parsed.error().c_str());
            return 2;
        }
        args = std::move(*parsed);
    }
    start_services();
    auto result = dispatch(CommandContext{get_config(), true}, name, args);
    // Likewise ahead of the error check, and after dispatch, which still needs the arguments.
    wipe_secret_args(args);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return 1;
    }
    // An indent of -1 keeps the answer on one line; replace puts a substitute character for
    // invalid UTF-8, where the default handler would throw.
    const std::string out = result->dump(-1, ' ', false, json::error_handler_t::replace);
    std::fprintf(stdout, "%s\n", out.c_str());
    return 0;
}

}  // namespace

int run(int argc, char** argv, WindowShellFn shell) {
    const Invocation invocation = parse_invocation(argc, argv);
    switch (invocation.mode) {
        case StartMode::Version:
            std::printf("Saldovyn %s\n", SALDOVYN_VERSION);
            return 0;
        case StartMode::Help:
            std::fputs(help_text().c_str(), stdout);
            return 0;
        case StartMode::BadUsage:
            std::fprintf(stderr, "saldovyn: okänd flagga / unknown option: %s\n%s",
                         invocation.bad_option.c_str(), usage_text().c_str());
            return 2;
        case StartMode::Call:
            return run_call(argc, argv);
        case StartMode::Window:
            break;
    }
    start_services();
    try {
        return shell(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error while running Saldovyn application: %s\n", e.what());
        return 1;
    }
}

}  // namespace saldovyn
