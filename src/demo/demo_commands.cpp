/*
 * Answers the demo user command with a not-implemented result, whatever its arguments.
 */
#include "app/command_handlers.h"

namespace saldovyn {

Result<json> cmd_load_demo_user(const CommandContext&, const CommandArgs&) { return not_implemented("load_demo_user"); }

}  // namespace saldovyn
