/*
 * Feeds one command's argument reader with arbitrary call text and compares what it returns with
 * the JSON object it was given. Text that is no arguments object ends the run early, and a refusal
 * by the reader is checked for its wording only. When the reader accepts, the command's own
 * argument list drives the comparison.
 */
#include "app/commands.h"
#include "fuzz_target.h"

using namespace saldovyn;

// The first byte picks a command, the rest is the arguments text of a headless
// call. Converted arguments are exactly what the call carried; a refusal names
// the argument and the command.
SALDOVYN_FUZZ_TARGET(command_args) {
    if (input.empty()) return;
    const auto table = command_table();
    // The modulo maps any byte to a command: with 20 commands, 'A' (65) picks index 5. The cast
    // keeps bytes above 127 from becoming negative.
    const CommandSpec& spec = table[static_cast<unsigned char>(input[0]) % table.size()];
    auto args = parse_call_arguments(input.substr(1));
    if (!args.ok()) return;
    FUZZ_CHECK(args->is_object());
    auto read = read_command_args(spec, *args);
    if (!read.ok()) {
        FUZZ_CHECK(read.error().starts_with("invalid args `"));
        FUZZ_CHECK(read.error().find(std::string("for command `") + spec.name + "`") !=
                   std::string::npos);
        return;
    }
    for (const ArgSpec& arg : spec.args) {
        const auto it = args->find(arg.key);
        switch (arg.type) {
            case ArgType::Text:
                FUZZ_CHECK(it != args->end() && *it == read->text(arg.key));
                break;
            case ArgType::OptionalText: {
                // A missing key and an explicit null both count as no value.
                const auto& value = read->optional_text(arg.key);
                FUZZ_CHECK(value ? (it != args->end() && *it == *value)
                                 : (it == args->end() || it->is_null()));
                break;
            }
            case ArgType::Boolean:
                FUZZ_CHECK(it != args->end() && *it == read->boolean(arg.key));
                break;
            case ArgType::OptionalObject: {
                const auto& value = read->object(arg.key);
                FUZZ_CHECK(value.is_null() ? (it == args->end() || it->is_null())
                                           : (it != args->end() && *it == value));
                break;
            }
        }
    }
}
