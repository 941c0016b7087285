#pragma once

// The handlers behind the command table, grouped by the module that owns them.

#include "app/commands.h"

namespace saldovyn {

// A command's answer from an operation's outcome: JSON null for success without
// a value, the value in its JSON form otherwise; the error text passes through.
inline Result<json> nothing(const Status& status) {
    if (!status.ok()) return status.take_error();
    return json(nullptr);
}

template <class T>
Result<json> value(Result<T>&& result) {
    if (!result.ok()) return result.take_error();
    return json(std::move(*result));
}

// Profiles and protected storage.
Result<json> cmd_list_users(const CommandContext&, const CommandArgs&);
Result<json> cmd_delete_user(const CommandContext&, const CommandArgs&);
Result<json> cmd_rename_user(const CommandContext&, const CommandArgs&);
Result<json> cmd_has_password(const CommandContext&, const CommandArgs&);
Result<json> cmd_get_data_directory(const CommandContext&, const CommandArgs&);
Result<json> cmd_get_user_data_files(const CommandContext&, const CommandArgs&);
Result<json> cmd_verify_user_password(const CommandContext&, const CommandArgs&);
Result<json> cmd_read_finance_data(const CommandContext&, const CommandArgs&);
Result<json> cmd_write_finance_data(const CommandContext&, const CommandArgs&);
Result<json> cmd_read_transaction_data(const CommandContext&, const CommandArgs&);
Result<json> cmd_write_transaction_data(const CommandContext&, const CommandArgs&);
Result<json> cmd_read_finance_data_stamped(const CommandContext&, const CommandArgs&);
Result<json> cmd_write_finance_data_stamped(const CommandContext&, const CommandArgs&);
Result<json> cmd_read_transaction_data_stamped(const CommandContext&, const CommandArgs&);
Result<json> cmd_write_transaction_data_stamped(const CommandContext&, const CommandArgs&);
Result<json> cmd_set_user_password(const CommandContext&, const CommandArgs&);
Result<json> cmd_change_user_password(const CommandContext&, const CommandArgs&);
Result<json> cmd_remove_user_password(const CommandContext&, const CommandArgs&);

// Two computers sharing a data folder: the copies sync engines leave.
Result<json> cmd_list_conflict_copies(const CommandContext&, const CommandArgs&);
Result<json> cmd_merge_conflict_copy(const CommandContext&, const CommandArgs&);

// Demo profile.
Result<json> cmd_load_demo_user(const CommandContext&, const CommandArgs&);

// Bank statements: the balances a file states.
Result<json> cmd_read_statement_balances(const CommandContext&, const CommandArgs&);

// Application configuration.
Result<json> cmd_get_ui_config(const CommandContext&, const CommandArgs&);
Result<json> cmd_set_show_transactions(const CommandContext&, const CommandArgs&);
Result<json> cmd_get_app_config(const CommandContext&, const CommandArgs&);
Result<json> cmd_reset_app_config(const CommandContext&, const CommandArgs&);
Result<json> cmd_get_app_config_path(const CommandContext&, const CommandArgs&);

}  // namespace saldovyn
