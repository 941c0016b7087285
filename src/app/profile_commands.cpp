/*
 * Turns the profile commands into calls on the profile and storage functions, taking names and
 * passwords from the arguments and wrapping the results as JSON. Deleting a profile or altering
 * its password goes through forgetting_kept_versions, which holds the profile lock across both the
 * operation and the cleanup. The two password questions first run follow_password_set_elsewhere,
 * which takes the same lock only when something has to be dropped. Plain reads and writes go
 * straight to storage, and the stamped variants add a stamp by which a caller can tell versions of
 * a file apart.
 */
#include "app/command_handlers.h"
#include "logging/logging.h"
#include "profiles/passwords.h"
#include "profiles/profile_lock.h"
#include "profiles/profiles.h"
#include "storage/data_files.h"
#include "storage/kept_versions.h"

namespace saldovyn {

Result<json> cmd_list_users(const CommandContext& ctx, const CommandArgs&) {
    return value(list_users(ctx.config));
}

namespace {

// What this computer keeps of a profile's files follows the profile: after
// the profile's files were encrypted anew (or deleted) the versions kept
// before must go. Under the profile lock, so that no write keeps a version in
// between; a failure to remove them is logged, the operation itself stands.
template <class Operation>
Status forgetting_kept_versions(const CommandContext& ctx, const std::string& user,
                                Operation&& operation) {
    // Declared outside the if so that the lock lives until the function returns, past the
    // operation and the cleanup; its destructor then runs on each way out.
    std::optional<ProfileLock> lock;
    // Without a directory for the user there is nothing to lock; the operation runs all the same
    // and its own status decides the answer.
    if (auto dir = get_user_dir(ctx.config, user)) {
        auto held = ProfileLock::acquire(*dir, LockMode::Exclusive);
        // Nothing has been changed at this point, so a lock that cannot be had ends the command
        // cleanly.
        if (!held) return held.take_error();
        lock.emplace(std::move(*held));
    }
    Status done = operation();
    // A failed operation leaves the kept versions alone, since they may still belong to the
    // profile as it stands.
    if (!done) return done;
    if (auto s = forget_kept_versions(ctx.config, user); !s)
        log::warn("Failed to remove the kept versions of user " + user + ": " + s.error());
    return done;
}

// A password set, changed or removed on another computer arrives as the
// profile's config.json, and the window's first questions are whether the
// profile is protected and whether its password still opens it: what this
// computer kept under the old password goes then, not only at the next read.
void follow_password_set_elsewhere(const CommandContext& ctx, const std::string& user) {
    // A true answer ends here before any lock is taken, so asking about a profile that needs no
    // cleanup does not wait for one.
    if (kept_under_profile_password(ctx.config, user)) return;
    auto dir = get_user_dir(ctx.config, user);
    if (!dir) return;
    auto lock = ProfileLock::acquire(*dir, LockMode::Exclusive);
    // A failed lock is turned into a Status so that both kinds of failure reach the same warning.
    // The function returns nothing: the callers answer their question whether or not the cleanup
    // worked.
    Status followed = lock ? follow_profile_password(ctx.config, user) : Status(lock.take_error());
    if (!followed)
        log::warn("Failed to drop what was kept of user " + user +
                  " under another password: " + followed.error());
}

}  // namespace

Result<json> cmd_delete_user(const CommandContext& ctx, const CommandArgs& args) {
    const std::string& user = args.text("userName");
    // The lambda captures by reference, which holds because the helper calls it before returning
    // and does not store it.
    return nothing(
        forgetting_kept_versions(ctx, user, [&] { return delete_user(ctx.config, user); }));
}

Result<json> cmd_rename_user(const CommandContext& ctx, const CommandArgs& args) {
    const std::string& from = args.text("oldName");
    const std::string& to = args.text("newName");
    Status renamed = rename_user(ctx.config, from, to);
    // The kept versions move only after the profile itself has its new name. If their move fails,
    // the rename stands and the command still reports success, with a warning in the log.
    if (renamed) {
        if (auto s = rename_kept_versions(ctx.config, from, to); !s)
            log::warn("Failed to move the kept versions of user " + from + ": " + s.error());
    }
    return nothing(renamed);
}

Result<json> cmd_has_password(const CommandContext& ctx, const CommandArgs& args) {
    follow_password_set_elsewhere(ctx, args.text("userName"));
    return value(has_password(ctx.config, args.text("userName")));
}

Result<json> cmd_get_data_directory(const CommandContext& ctx, const CommandArgs&) {
    return value(get_data_directory(ctx.config));
}

Result<json> cmd_get_user_data_files(const CommandContext& ctx, const CommandArgs& args) {
    auto files = get_user_data_files(ctx.config, args.text("userName"));
    if (!files.ok()) return files.take_error();
    return json{{"finance", files->finance}, {"transactions", files->transactions}};
}

Result<json> cmd_verify_user_password(const CommandContext& ctx, const CommandArgs& args) {
    // Done before the check, so a password changed elsewhere is followed even when the password
    // given here turns out to be wrong.
    follow_password_set_elsewhere(ctx, args.text("userName"));
    return value(verify_user_password(ctx.config, args.text("userName"), args.text("password")));
}

Result<json> cmd_read_finance_data(const CommandContext& ctx, const CommandArgs& args) {
    return value(
        read_finance_data(ctx.config, args.text("userName"), args.optional_text("password")));
}

Result<json> cmd_write_finance_data(const CommandContext& ctx, const CommandArgs& args) {
    // verify_write_password comes from the context, not from the arguments, so the one who sends
    // the command does not choose it.
    return nothing(write_finance_data(ctx.config, args.text("userName"), args.text("data"),
                                      args.optional_text("password"), ctx.verify_write_password));
}

Result<json> cmd_read_transaction_data(const CommandContext& ctx, const CommandArgs& args) {
    return value(
        read_transaction_data(ctx.config, args.text("userName"), args.optional_text("password")));
}

Result<json> cmd_write_transaction_data(const CommandContext& ctx, const CommandArgs& args) {
    return nothing(write_transaction_data(ctx.config, args.text("userName"), args.text("data"),
                                          args.optional_text("password"),
                                          ctx.verify_write_password));
}

namespace {

// {"stamp": "…", "data": "…"}, with data null when the caller holds that version.
Result<json> stamped_answer(Result<StampedText>&& read) {
    if (!read.ok()) return read.take_error();
    // An empty text and an absent one stay apart: the first gives data as "", the second as null.
    return json{{"stamp", std::move(read->stamp)},
                {"data", read->text ? json(std::move(*read->text)) : json(nullptr)}};
}

}  // namespace

Result<json> cmd_read_finance_data_stamped(const CommandContext& ctx, const CommandArgs& args) {
    return stamped_answer(read_finance_data_stamped(ctx.config, args.text("userName"),
                                                    args.optional_text("password"),
                                                    args.optional_text("knownStamp")));
}

Result<json> cmd_write_finance_data_stamped(const CommandContext& ctx, const CommandArgs& args) {
    // Answers with the file's stamp, where the plain write answers with nothing. The caller can
    // hand it back as expectedStamp next time, so that a write goes through only over the version
    // it knows.
    return value(write_finance_data_stamped(
        ctx.config, args.text("userName"), args.text("data"), args.optional_text("password"),
        args.optional_text("expectedStamp"), ctx.verify_write_password));
}

Result<json> cmd_read_transaction_data_stamped(const CommandContext& ctx, const CommandArgs& args) {
    return stamped_answer(read_transaction_data_stamped(ctx.config, args.text("userName"),
                                                        args.optional_text("password"),
                                                        args.optional_text("knownStamp")));
}

Result<json> cmd_write_transaction_data_stamped(const CommandContext& ctx,
                                                const CommandArgs& args) {
    return value(write_transaction_data_stamped(
        ctx.config, args.text("userName"), args.text("data"), args.optional_text("password"),
        args.optional_text("expectedStamp"), ctx.verify_write_password));
}

Result<json> cmd_set_user_password(const CommandContext& ctx, const CommandArgs& args) {
    const std::string& user = args.text("userName");
    return nothing(forgetting_kept_versions(
        ctx, user, [&] { return set_user_password(ctx.config, user, args.text("password")); }));
}

Result<json> cmd_change_user_password(const CommandContext& ctx, const CommandArgs& args) {
    const std::string& user = args.text("userName");
    // If the change fails, the helper returns that failure before it reaches the kept versions.
    return nothing(forgetting_kept_versions(ctx, user, [&] {
        return change_user_password(ctx.config, user, args.text("currentPassword"),
                                    args.text("newPassword"));
    }));
}

Result<json> cmd_remove_user_password(const CommandContext& ctx, const CommandArgs& args) {
    const std::string& user = args.text("userName");
    return nothing(forgetting_kept_versions(ctx, user, [&] {
        return remove_user_password(ctx.config, user, args.text("currentPassword"));
    }));
}

}  // namespace saldovyn
