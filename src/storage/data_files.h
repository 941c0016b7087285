#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/result.h"
#include "config/app_config.h"
#include "migrations/envelope.h"
#include "profiles/profile_files.h"

namespace saldovyn {

// What a read returns for a profile without the file.
inline constexpr std::string_view kEmptyFinanceData =
    R"({"version":1,"data":{"accounts":[],"balances":[],"snapshots":[]}})";
inline constexpr std::string_view kEmptyTransactionData =
    R"({"version":1,"data":{"accounts":[],"transactions":[],"categories":[]}})";

// The password is only looked at when the profile is encrypted. With
// `verify_password` a write to a protected profile first checks it against the
// profile's hash and refuses a wrong one with "Incorrect password".
Result<std::string> read_finance_data(const AppConfig& config, std::string_view user,
                                      const std::optional<std::string>& password);
Status write_finance_data(const AppConfig& config, std::string_view user, std::string_view data,
                          const std::optional<std::string>& password, bool verify_password = false);
Result<std::string> read_transaction_data(const AppConfig& config, std::string_view user,
                                          const std::optional<std::string>& password);
Status write_transaction_data(const AppConfig& config, std::string_view user, std::string_view data,
                              const std::optional<std::string>& password,
                              bool verify_password = false);

// The same reads and writes with the stamp of the data file (base/file_stamp.h,
// as text; "absent" for no file), for callers that keep a document between
// calls. Stamps are taken and compared under the profile lock.
struct StampedText {
    // The document; none when the caller already holds this version of it.
    std::optional<std::string> text;
    std::string stamp;
};
// With `known_stamp` equal to the file's stamp, answers without reading or
// decrypting the file (no key is derived).
Result<StampedText> read_finance_data_stamped(const AppConfig& config, std::string_view user,
                                              const std::optional<std::string>& password,
                                              const std::optional<std::string>& known_stamp);
// Returns the stamp of the file written. With `expected_stamp`, writes only
// while the file still has that stamp, and refuses with
// ErrorCode::DocumentChanged otherwise (nothing written; no key derived when
// the change is there before the write begins). A version that another
// program puts in place while the write is under way is not written over
// unseen: it stays beside the file as a conflict copy (conflict_copies.h).
Result<std::string> write_finance_data_stamped(const AppConfig& config, std::string_view user,
                                               std::string_view data,
                                               const std::optional<std::string>& password,
                                               const std::optional<std::string>& expected_stamp,
                                               bool verify_password = false);
Result<StampedText> read_transaction_data_stamped(const AppConfig& config, std::string_view user,
                                                  const std::optional<std::string>& password,
                                                  const std::optional<std::string>& known_stamp);
Result<std::string> write_transaction_data_stamped(const AppConfig& config, std::string_view user,
                                                   std::string_view data,
                                                   const std::optional<std::string>& password,
                                                   const std::optional<std::string>& expected_stamp,
                                                   bool verify_password = false);

// Writes a merge of this computer's version of a data file and another
// computer's (`file_name`: balances.json or transactions.json), only over the
// version with `expected_stamp`: the document gets `ancestry`, which names both
// versions as its parents, in place of a new revision. Returns the new stamp.
Result<std::string> write_merged_document(const AppConfig& config, std::string_view user,
                                          std::string_view file_name, std::string_view data,
                                          const std::optional<std::string>& password,
                                          const std::string& expected_stamp,
                                          const Ancestry& ancestry);

}  // namespace saldovyn
