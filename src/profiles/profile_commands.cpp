/*
 * Answers the profile, password and data file commands by returning what not_implemented gives for
 * the command's name, without looking at the context or the arguments.
 */
#include "app/command_handlers.h"

namespace saldovyn {

// The string is the function's name without its cmd_ prefix. The compiler does not tie the two
// together, so a rename has to change both.
Result<json> cmd_list_users(const CommandContext&, const CommandArgs&) { return not_implemented("list_users"); }
Result<json> cmd_delete_user(const CommandContext&, const CommandArgs&) { return not_implemented("delete_user"); }
Result<json> cmd_rename_user(const CommandContext&, const CommandArgs&) { return not_implemented("rename_user"); }
Result<json> cmd_has_password(const CommandContext&, const CommandArgs&) { return not_implemented("has_password"); }
Result<json> cmd_get_data_directory(const CommandContext&, const CommandArgs&) { return not_implemented("get_data_directory"); }
Result<json> cmd_verify_user_password(const CommandContext&, const CommandArgs&) { return not_implemented("verify_user_password"); }
Result<json> cmd_read_finance_data(const CommandContext&, const CommandArgs&) { return not_implemented("read_finance_data"); }
Result<json> cmd_write_finance_data(const CommandContext&, const CommandArgs&) { return not_implemented("write_finance_data"); }
Result<json> cmd_read_transaction_data(const CommandContext&, const CommandArgs&) { return not_implemented("read_transaction_data"); }
Result<json> cmd_write_transaction_data(const CommandContext&, const CommandArgs&) { return not_implemented("write_transaction_data"); }
// The three password commands do not call the functions of the same names in passwords.cpp, so no
// file is converted and no profile lock is taken by these bodies.
Result<json> cmd_set_user_password(const CommandContext&, const CommandArgs&) { return not_implemented("set_user_password"); }
Result<json> cmd_change_user_password(const CommandContext&, const CommandArgs&) { return not_implemented("change_user_password"); }
Result<json> cmd_remove_user_password(const CommandContext&, const CommandArgs&) { return not_implemented("remove_user_password"); }

}  // namespace saldovyn
